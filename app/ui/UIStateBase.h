#pragma once
// Names of screens and popups. Activate() asks the UI system to make the state current;
// views and screen behaviours attach to states in the layers above.
#include <string>

namespace mahjong {

class UISystem;

enum class UIStateKind { Screen, Popup, PassivePopup };

class UIStateBase {
public:
    UIStateBase(UISystem& system, std::string name, UIStateKind kind)
        : _system(system), _name(std::move(name)), _kind(kind) {}
    virtual ~UIStateBase() = default;
    UIStateBase(const UIStateBase&) = delete;
    UIStateBase& operator=(const UIStateBase&) = delete;

    const std::string& Name() const { return _name; }
    UIStateKind Kind() const { return _kind; }
    // Popups of both kinds.
    bool IsPopup() const { return _kind != UIStateKind::Screen; }

    void Activate();
    UISystem& System() const { return _system; }

private:
    UISystem& _system;
    std::string _name;
    UIStateKind _kind;
};

// A full screen.
class UIState : public UIStateBase {
public:
    UIState(UISystem& system, std::string name) : UIStateBase(system, std::move(name), UIStateKind::Screen) {}
};

// A popup that takes focus: it becomes the current state.
class UIStatePopup : public UIStateBase {
public:
    UIStatePopup(UISystem& system, std::string name)
        : UIStateBase(system, std::move(name), UIStateKind::Popup) {}
};

// A popup shown over the current state without taking focus.
class UIStatePassivePopup : public UIStateBase {
public:
    UIStatePassivePopup(UISystem& system, std::string name)
        : UIStateBase(system, std::move(name), UIStateKind::PassivePopup) {}
};

}  // namespace mahjong
