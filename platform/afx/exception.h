#pragma once
// CException: the base of the class library's exceptions. They are thrown as pointers
// (`throw new ...`, AfxThrowFileException) and the catcher calls Delete(), which frees an
// exception made with new and leaves one that lives on the stack alone.

#include "platform/afx/object.h"

#include <cstddef>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();
    ~CException() override = default;

    void Delete();
    // The message for the user, cut to nMaxError - 1 bytes; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr);

    // Marks objects made with new, so that Delete() knows which to free.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    BOOL m_bAutoDelete;
};
