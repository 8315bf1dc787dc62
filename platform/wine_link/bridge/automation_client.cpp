/*
 * Turns requests from the tool set's side into IDispatch calls on one automation object served by
 * a separate program, and turns each result back into a game frame. Create resolves the identifier
 * to a class and makes the object, releasing any earlier one first. Call looks up the method's
 * dispatch id, builds the argument list from type/value pairs, invokes it and reports every
 * argument back. Failures become an error frame with the number and description an automation
 * caller would report, chosen by CallFailure.
 */
#include "automation_client.h"

#include "windows_text.h"

#include "platform/qt/game_protocol.h"

#include <charconv>
#include <vector>

namespace winelink {

namespace gp = platform::gameprotocol;

namespace {

constexpr int kCannotCreate = 429;

// Takes the system's message for the result, strips trailing line breaks and spaces and appends
// the code in hex; with no message, a result of 0x1234ABCD gives "error 0x1234ABCD".
std::string SystemText(HRESULT result)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<char*>(&text), 0,
                                        nullptr);
    std::string message = length ? std::string(text, length) : std::string();
    if (text)
        LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    // Sixteen bytes hold "0x", eight hex digits and the terminator.
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
    return message.empty() ? std::string("error ") + code : message + " (" + code + ")";
}

platform::GameFrame Raised(long number, const std::string& description)
{
    return {gp::kError, std::to_string(number), description};
}

// The numbers an automation caller reports for the failures of a call.
platform::GameFrame CallFailure(HRESULT result, const EXCEPINFO& exception)
{
    switch (result) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND: return Raised(438, "Object doesn't support this property or method");
    case DISP_E_TYPEMISMATCH: return Raised(13, "Type mismatch");
    case DISP_E_BADPARAMCOUNT: return Raised(450, "Wrong number of arguments or invalid property assignment");
    case DISP_E_PARAMNOTOPTIONAL: return Raised(449, "Argument not optional");
    case DISP_E_OVERFLOW: return Raised(6, "Overflow");
    case DISP_E_EXCEPTION: {
        // A nonzero wCode wins; otherwise the SCODE is reported as a signed long, so a failure
        // code shows as a negative number.
        const long number = exception.wCode != 0 ? exception.wCode : static_cast<long>(exception.scode);
        std::string description = NarrowTo1252(exception.bstrDescription);
        if (description.empty())
            description = "Automation error";
        return Raised(number, description);
    }
    // Any other result is reported with the HRESULT itself as the number, negative for a failure.
    default: return Raised(static_cast<long>(result), "Automation error " + SystemText(result));
    }
}

// Frees the strings Invoke may have filled in; SysFreeString does nothing for null, so an
// untouched EXCEPINFO passes through.
void ClearException(EXCEPINFO& exception)
{
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
}

// One argument as it travels: a 16-bit integer by value, a string by reference.
struct Argument {
    bool isString = false;
    SHORT number = 0;
    // Allocated in ReadArguments and freed only in FreeArguments; since it goes by reference, the
    // method may replace it, and the replacement is then what is reported and freed.
    BSTR text = nullptr;
};

// Fields come in type/value pairs, so an odd count fails at once. An I2 value must be the whole
// field as a decimal from -32768 to 32767: "12" passes, "12x", "" and "40000" fail. Arguments read
// before a failure stay in the vector for the caller to free.
bool ReadArguments(const platform::GameFrame& fields, std::vector<Argument>& arguments)
{
    if (fields.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        Argument argument;
        const std::string& value = fields[i + 1];
        if (fields[i] == gp::kTypeI2) {
            int number = 0;
            const auto end = value.data() + value.size();
            const auto parsed = std::from_chars(value.data(), end, number);
            if (value.empty() || parsed.ec != std::errc() || parsed.ptr != end || number < -32768 || number > 32767)
                return false;
            argument.number = static_cast<SHORT>(number);
        } else if (fields[i] == gp::kTypeBstr) {
            argument.isString = true;
            argument.text = AllocateBstrFrom1252(value);
        } else {
            return false;
        }
        arguments.push_back(argument);
    }
    return true;
}

void FreeArguments(std::vector<Argument>& arguments)
{
    for (auto& argument : arguments)
        SysFreeString(argument.text);
    arguments.clear();
}

} // namespace

AutomationClient::~AutomationClient()
{
    Release();
}

platform::GameFrame AutomationClient::Create(const std::string& identifier)
{
    // Releasing first means a failed Create leaves the client with no object.
    Release();
    const std::wstring name = WideFrom1252(identifier);
    CLSID classId{};
    HRESULT result = CLSIDFromProgID(name.c_str(), &classId);
    // The class is made only as a local server, so the object lives in a program of its own and
    // calls cross process boundaries.
    if (SUCCEEDED(result))
        result = CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&object_));
    if (FAILED(result)) {
        // Cleared so that after a failed Create, Call answers with the not-set error rather than
        // using the pointer.
        object_ = nullptr;
        std::string description = "ActiveX component can't create object \"" + identifier + "\": " + SystemText(result);
        // Wine's rpcss keeps offering the object of a game that crashed, before
        // that of the game started again, until it ends itself.
        if (result == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE))
            description += ". The game that offered it has probably ended without withdrawing it (after a crash): "
                           "close the game, end the prefix's rpcss.exe (taskkill /f /im rpcss.exe, run by Wine's "
                           "64-bit loader wine64 in a 64-bit prefix), then start the game again.";
        return Raised(kCannotCreate, description);
    }
    return {gp::kAck};
}

platform::GameFrame AutomationClient::Call(const std::string& method, const platform::GameFrame& fields)
{
    // Without an object every call fails as 91, the number an automation caller reports for an
    // unset object variable.
    if (!object_)
        return Raised(91, "Object variable or With block variable not set");
    std::vector<Argument> arguments;
    // Strings allocated before the bad pair are freed, and the whole call answers Type mismatch
    // (13).
    if (!ReadArguments(fields, arguments)) {
        FreeArguments(arguments);
        return Raised(13, "Type mismatch");
    }
    std::wstring wideName = WideFrom1252(method);
    // GetIDsOfNames takes an array of non-const wide names; wideName's buffer serves as its single
    // entry.
    LPOLESTR names[] = {wideName.data()};
    DISPID id = 0;
    HRESULT result = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result)) {
        FreeArguments(arguments);
        // A failed lookup goes through the same mapping as a failed Invoke, with an empty
        // exception record.
        return CallFailure(result, EXCEPINFO{});
    }
    // The arguments go in last first.
    std::vector<VARIANTARG> passed(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // DISPPARAMS lists arguments last first: with three arguments, the first fills slot 2 and
        // the third slot 0.
        VARIANTARG& slot = passed[arguments.size() - 1 - i];
        VariantInit(&slot);
        if (arguments[i].isString) {
            // The slot points at the Argument's own BSTR, so a text the method writes back lands
            // there and is what the answer reports.
            slot.vt = VT_BSTR | VT_BYREF;
            slot.pbstrVal = &arguments[i].text;
        } else {
            slot.vt = VT_I2;
            slot.iVal = arguments[i].number;
        }
    }
    // No named arguments are passed.
    DISPPARAMS parameters{passed.data(), nullptr, static_cast<UINT>(passed.size()), 0};
    VARIANT returned;
    VariantInit(&returned);
    EXCEPINFO exception{};
    UINT badArgument = 0;
    result = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &returned, &exception,
                             &badArgument);
    // The return value is dropped; only the arguments are reported.
    VariantClear(&returned);
    platform::GameFrame answer;
    if (FAILED(result)) {
        answer = CallFailure(result, exception);
    } else {
        // A success echoes each argument in the order sent: I2 5 and BSTR "hi" give return, I2, 5,
        // BSTR, hi.
        answer.push_back(gp::kReturn);
        for (const auto& argument : arguments) {
            answer.push_back(argument.isString ? gp::kTypeBstr : gp::kTypeI2);
            answer.push_back(argument.isString ? NarrowTo1252(argument.text) : std::to_string(argument.number));
        }
    }
    // Exception and argument strings are freed on both the success and failure paths after Invoke.
    ClearException(exception);
    FreeArguments(arguments);
    return answer;
}

void AutomationClient::Release()
{
    if (object_)
        object_->Release();
    object_ = nullptr;
}

} // namespace winelink
