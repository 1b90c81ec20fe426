/*
 * Turns a composer's leftover draft into an alert with the file's path on its own last line; an
 * empty path or a null application gives false and no alert.
 */
#include "screens/MailDraftNotice.h"

#include "platform/MailComposer.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"

#include <QDir>

bool MailDraftNotice::showFor(const MailComposer &composer, AppContext *application)
{
    const QString draft = composer.unopenedDraft();
    if (draft.isEmpty() || !application)
        return false;
    application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("misc.mail_draft_title")),
                                    LocaleLang::localize(QStringLiteral("misc.mail_draft_desc")) + QLatin1Char('\n')
                                        + QDir::toNativeSeparators(draft));
    return true;
}
