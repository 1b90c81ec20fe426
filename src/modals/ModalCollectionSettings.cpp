/*
 * Keeps each switch as a cached boolean next to its entry in the native defaults, with all three
 * setters going through write(), which compares, stores, saves and signals. onAddedToStage()
 * refreshes the booleans through those same setters, so a value that differs from the cached one
 * is also written back. The first switch is read from the defaults, while the other two come from
 * the shell.
 */
#include "modals/ModalCollectionSettings.h"

#include "core/ViewFactory.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"

ModalCollectionSettings::ModalCollectionSettings(QQuickItem *parent)
    : TeskModal(parent)
{
}

ModalCollectionSettings *ModalCollectionSettings::create(bool showSetsGroup, QQuickItem *parent)
{
    auto *modal = createView<ModalCollectionSettings>(QStringLiteral("ModalCollectionSettingsView"), parent);
    if (modal && modal->_showSetsGroup != showSetsGroup) {
        // Before the build, which happens at the first showing.
        modal->_showSetsGroup = showSetsGroup;
        emit modal->showSetsGroupChanged();
    }
    return modal;
}

void ModalCollectionSettings::write(bool &field, const QString &key, bool on)
{
    // An unchanged value costs no save and sends no signal. The fields start false, so at the
    // first showing a stored false stops here, while a stored true flips the field and is saved
    // again.
    if (field == on)
        return;
    field = on;
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    defaults.setBoolean(key, on);
    defaults.save();
    emit switchesChanged();
}

void ModalCollectionSettings::setShowUncollected(bool on)
{
    // Without the sets group the call is dropped, so the field and its stored entry both stay as
    // they were.
    if (_showSetsGroup)
        write(m_showUncollected, SHOW_UNCOLLECTED, on);
}

void ModalCollectionSettings::setIncludeVariants(bool on)
{
    write(m_includeVariants, SHOW_VARIANTS, on);
}

void ModalCollectionSettings::setIncludeSecrets(bool on)
{
    write(m_includeSecrets, SHOW_SECRETS, on);
}

void ModalCollectionSettings::onAddedToStage()
{
    TeskModal::onAddedToStage();
    // The switches follow the stored value and the shell's flags at every showing.
    if (_showSetsGroup)
        setShowUncollected(PlatformServices::nativeDefaults().getBoolean(SHOW_UNCOLLECTED));
    if (application) {
        // Without an application both switches keep their last values.
        setIncludeVariants(application->includeVariants());
        setIncludeSecrets(application->includeSecrets());
    }
}

void ModalCollectionSettings::onLanguageChanged()
{
    TeskModal::onLanguageChanged();
    emit textsChanged();
}

void ModalCollectionSettings::onTapDone()
{
    // Nothing is left to save here, because write() has already saved each change.
    onTapClose();
}

QString ModalCollectionSettings::titleText() const
{
    return localize(QStringLiteral("settings.collection_settings"));
}

QString ModalCollectionSettings::setsLabel() const
{
    return localize(QStringLiteral("settings.sets_not_in_collection"));
}

QString ModalCollectionSettings::variantsLabel() const
{
    return localize(QStringLiteral("settings.include_variants"));
}

QString ModalCollectionSettings::secretsLabel() const
{
    return localize(QStringLiteral("settings.include_srs"));
}

QString ModalCollectionSettings::doneText() const
{
    return localize(QStringLiteral("settings.done"));
}
