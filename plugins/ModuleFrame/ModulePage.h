#pragma once
// A module's page: made and owned by the module, but a child of the host's window, which
// deletes it with itself when that window goes (the shell's view bar at the client's exit,
// before the host takes the plug-ins back). The holder deletes only a page still standing and
// forgets one its host's window deleted. GUI thread.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

template <typename Page>
class ModulePage {
public:
    ModulePage() = default;
    ~ModulePage() { Forget(); }
    ModulePage(const ModulePage&) = delete;
    ModulePage& operator=(const ModulePage&) = delete;

    // The page, made with the arguments when there is none (or the last one went with its
    // host's window).
    template <typename... Args>
    Page* Get(Args&&... args) {
        Forget();
        if (!page_) {
            page_ = std::make_unique<Page>(std::forward<Args>(args)...);
            alive_ = page_->GetQWidget();
        }
        return page_.get();
    }
    // The page while its object stands, else null.
    Page* Existing() {
        Forget();
        return page_.get();
    }
    bool HasWindow() const { return page_ && !alive_.isNull() && page_->GetSafeHwnd() != 0; }

private:
    void Forget() {
        if (page_ && alive_.isNull()) (void)page_.release();  // deleted with its host's window
    }

    std::unique_ptr<Page> page_;
    QPointer<QWidget> alive_;
};
