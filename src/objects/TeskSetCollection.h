#pragma once

#include "objects/TeskSet.h"

// A set record whose cards its row names by id ("cards": [{id, setid}]). Its list is made once
// per row from the cards already loaded; it is never refreshed and never counted.
class TeskSetCollection : public TeskSet
{
    Q_OBJECT

public:
    explicit TeskSetCollection(const QVariantMap &data = {}, const CatalogueContext *context = nullptr,
                               QObject *parent = nullptr);

    void setData(const QVariantMap &data) override;
    QList<TeskCard *> cards() override;

private:
    void buildCards();

    bool m_built = false;
};
