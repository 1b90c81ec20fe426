import QtQuick
import Mirabind

// The round collect check. "user_changed" (userChanged) comes right after the change notice,
// and only when a tap made the change; code that sets `checked` or calls toggle() raises only
// the change notice, so a reused row never writes to its new card.
TeskCheckButton {
    id: check

    mark: "icon-check"
    markScale: 0.8
    discColor: TeskColor.WHITE
    checkedTint: TeskColor.BLUE_CHECK
    uncheckedTint: TeskColor.BLACK
    uncheckedAlpha: 0.15

    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: check.checked
    Accessible.onPressAction: check.click()
    Accessible.onToggleAction: check.click()
}
