#pragma once

#include <QObject>
#include <QString>

// The two tabs and the typed fields of the sign-in and login-code dialogs: which tab is chosen,
// and each field, announced when it changes. The dialogs pass the announcements on as their own.
class AccountForm : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    int selectedTab() const { return m_selectedTab; }
    // 0 or 1; anything else is ignored.
    void selectTab(int index);
    void setField(QString &field, const QString &value);

signals:
    void selectedTabChanged();
    void fieldsChanged();

private:
    int m_selectedTab = 0;
};
