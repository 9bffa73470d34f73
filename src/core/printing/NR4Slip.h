#pragma once
// The NR4 slip on plain paper: what each box of one recipient's slip shows (the filling rules),
// and the two layouts that put slips on pages. Three to a page for the government, payer, office
// and extra copies, each payer on pages of its own; the recipient copy twice on its page above
// the notes to the recipient in the recipient's language. Pages only: nothing here paints.
#include "core/data/Records.h"
#include "core/printing/Page.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace nr4::printing {

inline constexpr const char* kSlipForm = ":/forms/nr4-slip.svg";
inline constexpr const char* kRecipientSlipForm = ":/forms/nr4-slip-recipient.svg";

inline constexpr qint32 kSlipTop = 260;          // the first slip of a three-up page
inline constexpr qint32 kSlipHeight = 3531;      // a slip of the three-up page
inline constexpr qint32 kRecipientHeight = 3740; // a slip of the recipient copy
inline constexpr qint32 kNotesHeight = 3520;     // the notes below the recipient's two slips
inline constexpr int kSlipsPerPage = 3;
inline constexpr int kBlockLines = 6;

// The text of one income line: boxes 14 to 18, or 24 to 28.
struct IncomeLine {
  QString incomeCode;
  QString currency;
  QString gross;
  QString withheld;
  QString exemption;
};

// What one slip shows, box by box, with every picture applied: a blank text prints nothing.
struct SlipFields {
  QString year;
  QString recipientType;
  QString taxCountry;
  QString recipientId;
  QString foreignId;
  // The first line printed stands at the height of line 1: line 2 moves up when line 1 is all
  // zero; an income line with both amounts zero prints nothing.
  std::array<std::optional<IncomeLine>, 2> lines;
  QString name1;
  QString name2; // blank when it went into the address block
  std::array<QString, kBlockLines> address;
  std::array<QString, kBlockLines> payerBlock;
  QString countryCode;
  QString accountNumber;
};

// The descriptions of the recipient's mailing country (EMP:PDL_COUNTRY) and of the payer's
// (PYR:PDL_SLIPCOUNTRY), blank when the lookup has none.
struct CountryNames {
  QString recipient;
  QString payer;
};

// The slip of `r`, paid by `p`, with the amounts in `locale`'s way.
SlipFields fillSlip(const Payer& p, const Recipient& r, const CountryNames& countries,
                    const QLocale& locale);

// The address block and the payer block on their own, as fillSlip builds them.
std::array<QString, kBlockLines> recipientAddressBlock(const Recipient& r,
                                                       const QString& countryName);
std::array<QString, kBlockLines> payerAddressBlock(const Payer& p, const QString& countryName);

using PageSink = std::function<bool(const Page&)>;

// The three-up pages of one copy: slips added in run order; a new payer starts a new page, the
// page before filled with blank slips; the last page ends with empty positions.
class FormNR4Slip3upPlain {
public:
  enum class Copy { Government, Payer };
  // `sink` takes each finished page; false from it stops the pages (add and finish say false).
  FormNR4Slip3upPlain(Copy copy, PageSink sink) : copy_(copy), sink_(std::move(sink)) {}

  bool add(std::int32_t payer, const SlipFields& slip);
  bool finish();

private:
  void addSlip(const SlipFields* slip); // nullptr: a blank slip
  bool flush();

  Copy copy_;
  PageSink sink_;
  Page page_;
  int onPage_ = 0;
  std::int32_t payer_ = 0;
};

// The recipient copy: the page of one recipient, its slip twice and the notes in its language.
Page FormNR4Slip2upPlain(const SlipFields& slip, bool french);

} // namespace nr4::printing
