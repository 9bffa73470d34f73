#pragma once
// Internet › Internet Gateway: the link to the tax authority's page from which an Internet
// return is filed, its French page when the window opens in French. The transmittal page's
// instructions send the filer here. It stays open until Close.
#include <QWidget>

namespace nr4 {

class ProfileFile;

class InternetGateways : public QWidget {
  Q_OBJECT
public:
  InternetGateways(ProfileFile& settings, QWidget* parent = nullptr);
};

} // namespace nr4
