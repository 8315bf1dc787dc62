#pragma once

// While one of these lives, every file dialog is answered through around:
// it gets the request and the answer the handler before it gives.
#include "platform/file_dialog.h"

#include <functional>
#include <utility>

namespace testsupport {

class AroundFileDialogs {
public:
    using Answer = std::function<platform::FileDialogResult()>;
    using Around = std::function<platform::FileDialogResult(const platform::FileDialogRequest&, const Answer&)>;

    explicit AroundFileDialogs(Around around)
    {
        previous_ = platform::SetFileDialogHandler(
            [this, around = std::move(around)](const platform::FileDialogRequest& request) {
                return around(request, [this, &request] {
                    return previous_ ? previous_(request) : platform::FileDialogResult{};
                });
            });
    }
    ~AroundFileDialogs() { platform::SetFileDialogHandler(previous_); }
    AroundFileDialogs(const AroundFileDialogs&) = delete;
    AroundFileDialogs& operator=(const AroundFileDialogs&) = delete;

private:
    platform::FileDialogHandler previous_;
};

} // namespace testsupport
