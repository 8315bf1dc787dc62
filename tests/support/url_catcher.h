#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace testsupport {

// Takes the place of the desktop's handler for one URL scheme while it lives
// and keeps every address it is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(const QString& scheme);
    ~UrlCatcher() override;

    const QList<QUrl>& Opened() const { return opened_; }

public slots:
    void Open(const QUrl& url) { opened_.push_back(url); }

private:
    QString scheme_;
    QList<QUrl> opened_;
};

} // namespace testsupport
