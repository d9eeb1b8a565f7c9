#pragma once
// The one way to the phone's own side (Android): static method calls and static fields by class name.
// On desktop every call fails cleanly, so the caller takes its documented fallback. Tests install a
// scripted bridge to check the calls made.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vk {

using NativeValue = std::variant<std::monostate, bool, long long, double, std::string>;

struct NativeResult {
    bool ok = false;
    NativeValue value;
    std::string error;
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    virtual NativeResult CallStatic(std::string_view className, std::string_view method,
                                    const std::vector<NativeValue>& args) = 0;
    virtual NativeResult GetStaticField(std::string_view className, std::string_view field) = 0;
};

// Desktop stand-in: nothing is there to call.
class DesktopNativeBridge final : public NativeBridge {
public:
    NativeResult CallStatic(std::string_view className, std::string_view method, const std::vector<NativeValue>&) override
    {
        return {false, {}, "no native bridge on this platform (" + std::string(className) + "." + std::string(method) + ")"};
    }
    NativeResult GetStaticField(std::string_view className, std::string_view field) override
    {
        return {false, {}, "no native bridge on this platform (" + std::string(className) + "." + std::string(field) + ")"};
    }
};

} // namespace vk
