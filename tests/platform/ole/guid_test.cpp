/*
 * Converts registry-form GUID text to its binary value and back, through the library's own helpers
 * and through the wide-character COM calls. The two routes have to agree on one sample value, and
 * text that departs from the braced form has to be refused.
 */
#include "platform/ole/guid.h"

#include <gtest/gtest.h>

using kavo::ole::formatGuid;
using kavo::ole::parseGuid;

TEST(Guid, RegistryFormRoundTrips) {
    constexpr GUID control = kavo::ole::guid("{9C651540-F94A-4AF9-BD85-EEDA21F5F35D}");
    EXPECT_EQ(control.Data1, 0x9C651540u);
    EXPECT_EQ(control.Data2, 0xF94A);
    EXPECT_EQ(control.Data4[0], 0xBD);
    EXPECT_EQ(control.Data4[7], 0x5D);
    EXPECT_EQ(formatGuid(control), "{9C651540-F94A-4AF9-BD85-EEDA21F5F35D}");
    EXPECT_EQ(parseGuid("{9c651540-f94a-4af9-bd85-eeda21f5f35d}"), control);

    // The text takes 38 characters (32 digits, 4 dashes, 2 braces), so 39 leaves room for the
    // terminator, which the returned length counts too.
    WCHAR wide[39];
    ASSERT_EQ(StringFromGUID2(control, wide, 39), 39);
    CLSID back{};
    ASSERT_EQ(CLSIDFromString(wide, &back), S_OK);
    EXPECT_EQ(back, control);
    EXPECT_EQ(StringFromGUID2(control, wide, 38), 0) << "too small a buffer is refused";
}

TEST(Guid, MalformedTextIsRefused) {
    const char* bad[] = {
        "",
        "9C651540-F94A-4AF9-BD85-EEDA21F5F35D",    // no braces
        "{9C651540-F94A-4AF9-BD85-EEDA21F5F35D",   // no closing brace
        "{9C651540-F94A-4AF9-BD85-EEDA21F5F35DA}", // too long
        "{9C65154-0F94A-4AF9-BD85-EEDA21F5F35D}",  // dash misplaced
        "{9C651540-F94A-4AF9-BD85-EEDA21F5F35G}",  // not hexadecimal
        "{9C651540 F94A-4AF9-BD85-EEDA21F5F35D}",  // blank for a dash
        "{+C651540-F94A-4AF9-BD85-EEDA21F5F35D}",  // sign
    };
    for (const char* text : bad)
        EXPECT_FALSE(parseGuid(text)) << text;

    CLSID out{};
    EXPECT_EQ(CLSIDFromString(nullptr, &out), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{garbage}", &out), CO_E_CLASSSTRING);
    // The last group has 11 digits where 12 are needed. The interface variant reports its own
    // error code.
    EXPECT_EQ(IIDFromString(u"{00000000-0000-0000-C000-00000000004}", &out), CO_E_IIDSTRING);
}
