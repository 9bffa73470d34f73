#pragma once
// Help › Government Guides: links to the tax authority's guide on non-resident withholding and
// to its page of electronic filing services. The authority has these pages in English, so the
// window shows its English texts and pages in both languages. It stays open until Close.
#include <QWidget>

namespace nr4 {

class ProfileFile;

class GovtGuides : public QWidget {
  Q_OBJECT
public:
  GovtGuides(ProfileFile& settings, QWidget* parent = nullptr);
};

} // namespace nr4
