#include "platform/afx/exception.h"

#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)

namespace {

// Set by operator new for the constructor that runs right after it on the same thread.
thread_local bool t_allocatedByNew = false;

} // namespace

void* CException::operator new(std::size_t size) {
    void* p = ::operator new(size);
    t_allocatedByNew = true;
    return p;
}

void CException::operator delete(void* p) {
    ::operator delete(p);
}

CException::CException() : m_bAutoDelete(t_allocatedByNew ? TRUE : FALSE) {
    t_allocatedByNew = false;
}

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        lpszError[0] = '\0';
    return FALSE;
}
