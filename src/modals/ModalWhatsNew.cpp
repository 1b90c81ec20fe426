/*
 * Shows a fixed list of pages and holds their textures while it is on stage. Joining the stage
 * sets the gate and queues the atlas, and the load callback publishes the picture names. Whichever
 * comes last, the end of the load or the removal, lets the textures go. The button just asks for a
 * page through pageRequested; the page itself changes when the pager reports back to
 * setCurrentPage().
 */
#include "modals/ModalWhatsNew.h"

#include "core/AssetManager.h"
#include "core/BaseApplication.h"
#include "core/ViewFactory.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"

const QList<ModalWhatsNew::Page> &ModalWhatsNew::pages()
{
    static const QList<Page> list = {
        {QStringLiteral("Collection Value"),
         QStringLiteral("You can now get a rough idea of your collection's value based on API pricing data"),
         QStringLiteral("wn-collection-value")},
        {QStringLiteral("Card Text"), QStringLiteral("Card name and number are now displayed in thumbnail view"),
         QStringLiteral("wn-card-name")},
        {QStringLiteral("Data Saver"),
         QStringLiteral("Card images and set logos are now cached to your device. You can manage this functionality in "
                        "settings"),
         QStringLiteral("wn-cache")},
    };
    return list;
}

ModalWhatsNew::ModalWhatsNew(QQuickItem *parent)
    : TeskModal(parent)
{
    _disposeOnClose = true;
}

ModalWhatsNew::~ModalWhatsNew()
{
    // Covers destruction while still on stage. After a removal m_onStage is already false, and
    // during a load the callback finds self null and removes the pictures itself.
    if (m_onStage && !m_loading)
        removePictures();
}

ModalWhatsNew *ModalWhatsNew::create(QQuickItem *parent)
{
    return createView<ModalWhatsNew>(QStringLiteral("ModalWhatsNewView"), parent);
}

QString ModalWhatsNew::versionText() const
{
    return QStringLiteral("Version ") + BaseApplication::APPVERSION;
}

QStringList ModalWhatsNew::pictures() const
{
    QStringList names;
    if (m_loaded) {
        for (const Page &page : pages())
            names << page.picture;
    }
    return names;
}

QString ModalWhatsNew::pageTitle() const
{
    return pages().value(m_page).title;
}

QString ModalWhatsNew::pageText() const
{
    return pages().value(m_page).text.toUpper();
}

void ModalWhatsNew::onAddedToStage()
{
    TeskModal::onAddedToStage();
    m_onStage = true;
    // Seen the moment it shows, whatever happens next.
    if (application)
        application->setApplicationData(gateKey(), true);
    AssetManager *assets = BaseApplication::assets;
    if (!assets || m_loaded || m_loading)
        return;
    m_loading = true;
    assets->enqueue(QStringLiteral("whatsnew.png"));
    assets->enqueue(QStringLiteral("whatsnew.xml"));
    const QPointer<ModalWhatsNew> self(this);
    assets->loadQueue([self] {
        // Pictures that arrive for a dialog already gone are let go at once.
        if (!self || !self->m_onStage) {
            if (self)
                self->m_loading = false;
            removePictures();
            return;
        }
        self->m_loading = false;
        self->onPicturesLoaded();
    });
}

void ModalWhatsNew::onRemovedFromStage()
{
    m_onStage = false;
    // During a load the removal is left to the callback, which will find m_onStage false; removing
    // here would come before the textures arrive.
    if (!m_loading)
        removePictures();
    TeskModal::onRemovedFromStage();
}

void ModalWhatsNew::removePictures()
{
    if (AssetManager *assets = BaseApplication::assets) {
        for (const Page &page : pages())
            assets->removeTexture(page.picture);
    }
}

void ModalWhatsNew::onPicturesLoaded()
{
    m_loaded = true;
    emit loadedChanged();
    onPageChange();
}

void ModalWhatsNew::setCurrentPage(int page)
{
    // With three pages, -1 becomes 0 and 5 becomes 2. A repeated report of the same page ends at
    // the comparison below.
    page = qBound(0, page, pageCount() - 1);
    if (page == m_page)
        return;
    m_page = page;
    onPageChange();
}

void ModalWhatsNew::onPageChange()
{
    emit pageChanged();
    // Green is never taken back: after the last page has been reached, the button closes the
    // dialog from earlier pages too.
    if (!m_green && m_page == pageCount() - 1) {
        m_green = true;
        m_buttonLabel = LocaleLang::localize(QStringLiteral("misc.gotit"));
        emit buttonChanged();
    }
}

void ModalWhatsNew::onTapButton()
{
    if (m_green) {
        closeModal();
        return;
    }
    // From page 0 this asks for page 1, and m_page stays 0 until the pager reports.
    emit pageRequested(qMin(m_page + 1, pageCount() - 1));
}
