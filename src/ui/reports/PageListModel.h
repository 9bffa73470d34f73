#pragma once
// The preview's page list: one row a page of the run with its print mark, number and file
// size. The marks live here; the pages themselves stay in their files, and the list needs
// nothing of them but the sizes the spool already knows, so a run of any length opens at once.
#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

namespace nr4::printing {
class PageSpool;
}

namespace nr4 {

class PageListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { MarkColumn, PageColumn, SizeColumn, ColumnCount };

  // Every page starts marked for printing.
  PageListModel(const printing::PageSpool& spool, int language, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const std::vector<bool>& marks() const { return marks_; }
  bool marked(int page) const { return marks_.at(std::size_t(page)); }
  void setMarked(int page, bool marked);
  // Sets every mark at once (from a selection text or the search results).
  void setMarks(std::vector<bool> marks);

  static QIcon markIcon(bool marked);

private:
  const printing::PageSpool& spool_;
  std::vector<bool> marks_;
  int language_;
};

} // namespace nr4
