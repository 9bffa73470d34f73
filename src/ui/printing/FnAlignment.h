#pragma once
// The alignment of a label run: a correction of the print position in inches, right and down
// positive, to add to the position already stored, and the choice of a test print, the labels,
// Cancel or Close. It answers with the nine characters of core/printing/Alignment.h.
#include <QDialog>
#include <QSpinBox>
#include <functional>

namespace nr4 {

// A correction from -1.00 to 1.00 inch in hundredths, shown and typed as a number of the
// interface language ("-0.25", "-0,25"); its value is the hundredths.
class CorrectionBox : public QSpinBox {
  Q_OBJECT
public:
  explicit CorrectionBox(QWidget* parent = nullptr);

protected:
  QString textFromValue(int hundredths) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& pos) const override;
};

class FnAlignment : public QDialog {
  Q_OBJECT
public:
  using Answered = std::function<void(const QString& result)>;

  // Opens the dialog modal to `opener` and returns at once; `answered` gets the result when
  // it closes.
  static FnAlignment* run(QWidget* opener, Answered answered);

  explicit FnAlignment(QWidget* parent = nullptr);

  QString result() const { return result_; }
  // Esc and the window's close button close without a choice, as Close does.
  void reject() override;

signals:
  void answered(const QString& result);

private:
  void choose(const QString& result);

  CorrectionBox* x_;
  CorrectionBox* y_;
  QString result_;
  bool answered_ = false;
};

} // namespace nr4
