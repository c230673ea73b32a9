// RuleDefaults: the rule controls as the window first shows them, to put them back on request.
#pragma once

#include <QList>

#include <functional>

namespace Ui {
class MainWindow;
}

/// The state of every rule control (the prefix, original name, suffix and extension boxes and
/// the counting options) when it is taken; restore() puts each control back to it.
class RuleDefaults {
public:
    /// Takes the controls' state now: before the saved preferences come in, that is the default.
    explicit RuleDefaults(Ui::MainWindow& ui);
    /// Puts every rule control back as it was taken.
    void restore() const;

private:
    QList<std::function<void()>> restorers_;
};
