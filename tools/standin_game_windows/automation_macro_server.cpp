#include "automation_macro_server.h"

#include <windows.h>
#include <oaidl.h>
#include <objbase.h>

namespace standinwin {

namespace {

// The stand-in's own class; the real game's is its own business.
constexpr CLSID kStandinClass = {0x5d7c1f4e, 0x3a60, 0x4b2e, {0x9c, 0x71, 0x2e, 0x84, 0x0b, 0x6a, 0xd3, 0x19}};
constexpr DISPID kFireCommand = 1;
constexpr UINT kWindows1252 = 1252;

const MacroGame* servedGame = nullptr;
DWORD registration = 0;

std::string Narrow(BSTR text)
{
    const int length = text ? static_cast<int>(SysStringLen(text)) : 0;
    if (length == 0)
        return {};
    const int bytes = WideCharToMultiByte(kWindows1252, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(kWindows1252, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

BSTR Wide(const std::string& text)
{
    const int length = MultiByteToWideChar(kWindows1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR wide = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    MultiByteToWideChar(kWindows1252, 0, text.data(), static_cast<int>(text.size()), wide, length);
    return wide;
}

BSTR* StringByReference(VARIANTARG& argument)
{
    return argument.vt == (VT_BSTR | VT_BYREF) ? argument.pbstrVal : nullptr;
}

bool IsInteger(const VARIANTARG& argument)
{
    return argument.vt == VT_I2 || argument.vt == (VT_I2 | VT_BYREF);
}

// The game object: one instance serves every caller, and lives with the program.
class GameObject final : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (count != 1 || lstrcmpiW(names[0], L"FireCommand") != 0) {
            for (UINT i = 0; i < count; ++i)
                ids[i] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = kFireCommand;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*,
                                     EXCEPINFO*, UINT* badArgument) override
    {
        if (id != kFireCommand || !(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (parameters->cArgs != 3 || parameters->cNamedArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        // The arguments arrive last first: reply, macro, the integer.
        BSTR* reply = StringByReference(parameters->rgvarg[0]);
        BSTR* macro = StringByReference(parameters->rgvarg[1]);
        if (!IsInteger(parameters->rgvarg[2]) || !macro || !reply) {
            if (badArgument)
                *badArgument = !reply ? 0 : !macro ? 1 : 2;
            return DISP_E_TYPEMISMATCH;
        }
        if (servedGame->stall) {
            StallUntilTheEnd();
            return RPC_E_SERVERCALL_RETRYLATER;
        }
        const std::string answer = servedGame->Run(Narrow(*macro));
        SysFreeString(*reply);
        *reply = Wide(answer);
        return S_OK;
    }
};

GameObject gameObject;

class GameObjectFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return gameObject.QueryInterface(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

GameObjectFactory factory;

std::string ClassText()
{
    wchar_t wide[64] = {};
    StringFromGUID2(kStandinClass, wide, 64);
    char narrow[64] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

bool SetKeyText(const std::string& key, const std::string& text, std::string& error)
{
    HKEY handle = nullptr;
    LONG result = RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1));
        RegCloseKey(handle);
    }
    if (result != ERROR_SUCCESS)
        error = "Cannot write the registry key HKEY_CLASSES_ROOT\\" + key + " (error " + std::to_string(result) + ").";
    return result == ERROR_SUCCESS;
}

} // namespace

bool RegisterAutomationServer(const std::string& commandLine, std::string& error)
{
    const std::string classText = ClassText();
    const std::string progId = kCreatures2ProgId;
    return SetKeyText(progId, "Creatures 2 stand-in game", error) &&
           SetKeyText(progId + "\\CLSID", classText, error) &&
           SetKeyText("CLSID\\" + classText, "Creatures 2 stand-in game", error) &&
           SetKeyText("CLSID\\" + classText + "\\ProgID", progId, error) &&
           SetKeyText("CLSID\\" + classText + "\\LocalServer32", commandLine, error);
}

bool StartAutomationMacroServer(const MacroGame& game)
{
    servedGame = &game;
    return SUCCEEDED(
        CoRegisterClassObject(kStandinClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &registration));
}

void StopAutomationMacroServer()
{
    if (registration != 0)
        CoRevokeClassObject(registration);
    registration = 0;
}

} // namespace standinwin
