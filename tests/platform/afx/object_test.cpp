/*
 * Checks the run-time class data that the DYNAMIC and DYNCREATE macros attach to classes under
 * CObject. CShape can be identified through it, while CCircle and CTarget can also be created from
 * it. The tests compare names, sizes and base links, then make objects and ask them what they are.
 */
#include "platform/afx.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int m_radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CTarget : public CCmdTarget {
    DECLARE_DYNCREATE(CTarget)
};
IMPLEMENT_DYNCREATE(CTarget, CCmdTarget)

TEST(RunTimeClasses, NameSizeAndDerivation) {
    CCircle circle;
    // Asking through a base reference shows that the answer comes from the object's real class.
    const CObject& object = circle;
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "CCircle");
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(CShape().IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(CWinApp)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
}

TEST(RunTimeClasses, CreatableClassesMakeNewObjects) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    // The value 7 comes from the member's initializer, so the object was really constructed.
    EXPECT_EQ(static_cast<CCircle*>(made.get())->m_radius, 7);
    std::unique_ptr<CObject> target(RUNTIME_CLASS(CTarget)->CreateObject());
    EXPECT_TRUE(target->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    // DECLARE_DYNAMIC provides no way to create objects, so the result is null.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

} // namespace
