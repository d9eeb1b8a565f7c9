#pragma once
// The values a label was last built from, so a HUD that refreshes every frame formats its text again
// only when something it shows has changed (formatting allocates; comparing a few numbers does not).
//   if (ammoInputs_.Changed(rounds, chambered)) ammoLine_ = vk::Format("{0} / {1}", rounds, chambered);
#include <tuple>

namespace velkaro {

template <typename... Values>
class LabelInputs {
public:
    // True on the first call, after Forget, and whenever a value differs from the last call's.
    bool Changed(const Values&... values)
    {
        if (known_ && last_ == std::tie(values...))
            return false;
        last_ = std::tuple<Values...>(values...);
        known_ = true;
        return true;
    }
    void Forget() { known_ = false; }

private:
    std::tuple<Values...> last_{};
    bool known_ = false;
};

} // namespace velkaro
