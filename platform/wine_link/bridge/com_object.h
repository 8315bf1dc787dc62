#pragma once

#include <windows.h>
#include <unknwn.h>

namespace winelink {

// QueryInterface of an object that lives as long as its program and offers one
// interface besides IUnknown (its AddRef and Release count nothing).
template <typename Interface>
HRESULT QueryStaticObject(Interface* self, REFIID offered, REFIID asked, void** object)
{
    if (IsEqualIID(asked, IID_IUnknown) || IsEqualIID(asked, offered)) {
        *object = self;
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

} // namespace winelink
