// The parents' page, behind the grown-up gate: how to play in three pictures, the sound switch,
// resetting the progress (with its own question) and where the photos go; on a host with a store
// also rating, sharing and more games.
#pragma once
#include <functional>

#include "GUI/Form.h"
#include "GUI/MessageBoxDefine.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

class ParentsForm : public Form {
public:
    // Shows the page over the running scene; `closed` runs when the page is closed by its cross or
    // the back key. Null while the page is open already.
    static ParentsForm* show(std::function<void()> closed = {});

    explicit ParentsForm(std::function<void()> closed);
    bool init() override;
    // Closes the page.
    void onBackKey() override;
    // `parents`: the sound switch, whether the store buttons are shown, the photo folder shown.
    void writeState(StateJson& w) const override;

    // The answer to the reset question: yes resets the progress.
    void onResetAnswer(MBCLICK_TYPE answer, void* data);
    bool storeShown() const { return store_; }
    const std::string& photoFolder() const { return photoFolder_; }

private:
    void close();
    void showSound();

    std::function<void()> closed_;
    bool store_ = false;
    bool closing_ = false;
    std::string photoFolder_;
    eng::ui::Button* soundOn_ = nullptr;
    eng::ui::Button* soundOff_ = nullptr;
};
