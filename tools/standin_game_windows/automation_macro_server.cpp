#include "automation_macro_server.h"

#include "platform/wine_link/bridge/com_object.h"
#include "platform/wine_link/bridge/windows_text.h"

#include <windows.h>
#include <oaidl.h>
#include <objbase.h>

#include <cstring>

namespace standinwin {

namespace {

// Every run offers its object under a class of its own, recorded for the
// identifier at start: Wine's table of running objects may still hold a class
// offered by a stand-in that ended, and a caller must never be sent there.
CLSID runningClass{};
constexpr DISPID kFireCommand = 1;

const MacroGame* servedGame = nullptr;
DWORD registration = 0;
// Whether this run wrote its class into the registry.
bool registered = false;
constexpr char kStandinName[] = "Creatures 2 stand-in game";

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
        return winelink::QueryStaticObject<IDispatch>(this, IID_IDispatch, id, object);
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
        const std::string answer = servedGame->Run(winelink::NarrowTo1252(*macro));
        SysFreeString(*reply);
        *reply = winelink::AllocateBstrFrom1252(answer);
        return S_OK;
    }
};

GameObject gameObject;

class GameObjectFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        return winelink::QueryStaticObject<IClassFactory>(this, IID_IClassFactory, id, object);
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
    StringFromGUID2(runningClass, wide, 64);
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

// The text a key's default value holds; empty when there is none.
std::string KeyText(const std::string& key)
{
    char text[256] = {};
    LONG size = sizeof text;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), text, &size) != ERROR_SUCCESS)
        return {};
    return std::string(text, strnlen(text, sizeof text));
}

// Deletes the key with everything under it.
void DeleteKey(const std::string& key)
{
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
}

bool KeyExists(const std::string& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// "SFC2.OLE" may be taken where it is not registered, or where a stand-in that
// did not end properly left its own registration behind. One that a stand-in
// did not write is another program's, most likely the game's own, whatever
// class it names or whether that class is there: it is never written over.
bool ClaimProgId(std::string& error)
{
    const std::string progId = kCreatures2ProgId;
    if (!KeyExists(progId))
        return true;
    const std::string classText = KeyText(progId + "\\CLSID");
    const std::string classKey = "CLSID\\" + classText;
    const bool classKnown = !classText.empty() && KeyExists(classKey);
    const std::string owner = classKnown ? KeyText(classKey) : std::string();
    if (KeyText(progId) != kStandinName || (classKnown && owner != kStandinName)) {
        error = "Another program" + (owner.empty() || owner == kStandinName ? std::string() : " (\"" + owner + "\")") +
                " has registered \"" + progId + "\" in this prefix" +
                (classText.empty() ? std::string() : " as the class " + classText) +
                "; the stand-in does not take its place. Run the stand-in in a Wine prefix of its own.";
        return false;
    }
    if (classKnown)
        DeleteKey(classKey);
    return true;
}

} // namespace

// Records the identifier for this run's class. No program is recorded to start
// for it: without a running stand-in the object cannot be made.
bool RegisterAutomationServer(std::string& error)
{
    const std::string classText = ClassText();
    const std::string progId = kCreatures2ProgId;
    if (!ClaimProgId(error))
        return false;
    registered = true;
    return SetKeyText(progId, kStandinName, error) &&
           SetKeyText(progId + "\\CLSID", classText, error) &&
           SetKeyText("CLSID\\" + classText, kStandinName, error) &&
           SetKeyText("CLSID\\" + classText + "\\ProgID", progId, error);
}

bool StartAutomationMacroServer(const MacroGame& game, const std::string& classText, std::string& error)
{
    servedGame = &game;
    if (classText.empty() ? FAILED(CoCreateGuid(&runningClass))
                          : FAILED(CLSIDFromString(winelink::WideFrom1252(classText).c_str(), &runningClass))) {
        error = "Cannot make a class for \"SFC2.OLE\".";
        return false;
    }
    if (!RegisterAutomationServer(error)) {
        StopAutomationMacroServer();
        return false;
    }
    if (FAILED(CoRegisterClassObject(runningClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &registration))) {
        error = "Cannot offer \"SFC2.OLE\".";
        StopAutomationMacroServer();
        return false;
    }
    return true;
}

// Leaves the registry as the stand-in found it: without "SFC2.OLE", or with a
// stale registration that no caller could have reached.
void StopAutomationMacroServer()
{
    if (registration != 0)
        CoRevokeClassObject(registration);
    registration = 0;
    if (!registered)
        return;
    registered = false;
    if (KeyText(std::string(kCreatures2ProgId) + "\\CLSID") == ClassText())
        DeleteKey(kCreatures2ProgId);
    DeleteKey("CLSID\\" + ClassText());
}

} // namespace standinwin
