#pragma once

class AppContext;
class MailComposer;

// On the desktop a mail is a draft file handed to whatever program opens such files. When none
// opened it, the draft is still the composed mail: the user is told where it lies.
class MailDraftNotice
{
public:
    // Alerts the composer's unopened draft, when it left one; true when it did.
    static bool showFor(const MailComposer &composer, AppContext *application);
};
