#pragma once
// The one way to the phone's own side (Android): static methods and fields by class name, methods of
// objects the bridge hands out, and the plain handheld vibration. On desktop every call fails cleanly,
// so the caller takes its documented fallback. Tests install a scripted bridge to check the calls made.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vk {

// A handle to an object on the native side; 0 is null. Release it when done.
struct NativeObject {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const NativeObject&) const = default;
};

using NativeValue =
    std::variant<std::monostate, bool, long long, double, std::string, NativeObject, std::vector<long long>, std::vector<int>>;

struct NativeResult {
    bool ok = false;
    NativeValue value;
    std::string error;

    NativeObject Object() const
    {
        const auto* o = std::get_if<NativeObject>(&value);
        return o ? *o : NativeObject{};
    }
    bool Bool() const
    {
        const auto* b = std::get_if<bool>(&value);
        return b && *b;
    }
    long long Int(long long fallback = 0) const
    {
        const auto* i = std::get_if<long long>(&value);
        return i ? *i : fallback;
    }
    std::string String() const
    {
        const auto* s = std::get_if<std::string>(&value);
        return s ? *s : std::string();
    }
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    virtual NativeResult CallStatic(std::string_view className, std::string_view method,
                                    const std::vector<NativeValue>& args) = 0;
    virtual NativeResult GetStaticField(std::string_view className, std::string_view field) = 0;
    virtual NativeResult CallMethod(NativeObject target, std::string_view method, const std::vector<NativeValue>& args) = 0;
    // The application's current activity (a native object), when there is one.
    virtual NativeResult GetCurrentActivity() = 0;
    virtual void Release(NativeObject object) = 0;
    // The platform's plain short vibration of the handheld; false when there is none.
    virtual bool VibrateHandheld() = 0;
};

// Desktop stand-in: nothing is there to call.
class DesktopNativeBridge : public NativeBridge {
public:
    NativeResult CallStatic(std::string_view className, std::string_view method, const std::vector<NativeValue>&) override
    {
        return Unavailable(className, method);
    }
    NativeResult GetStaticField(std::string_view className, std::string_view field) override
    {
        return Unavailable(className, field);
    }
    NativeResult CallMethod(NativeObject, std::string_view method, const std::vector<NativeValue>&) override
    {
        return Unavailable("object", method);
    }
    NativeResult GetCurrentActivity() override { return Unavailable("activity", "current"); }
    void Release(NativeObject) override {}
    bool VibrateHandheld() override { return false; }

protected:
    static NativeResult Unavailable(std::string_view what, std::string_view member)
    {
        return {false, {}, "no native bridge on this platform (" + std::string(what) + "." + std::string(member) + ")"};
    }
};

} // namespace vk
