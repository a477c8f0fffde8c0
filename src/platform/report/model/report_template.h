// The template of a banded report as the engine holds it: pages of bands,
// bands of named objects, every length in millimetres. The loader builds it
// from our XML (template_loader.h); the filler lays it out over the data
// sets; before-print handlers find objects by name and change them.
//
//   Report::TReportTemplate t = Report::CarregarModeloDeTexto(xml);
//   auto *memo = dynamic_cast<Report::TTextObject *>(t.FindObject(u"Memo1"_s));
//   memo->Text = u"Total: [Totais.\"vNF\"]"_s;
//   t.FindObject(u"ReportTitle1"_s)->Visible = false;
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace Report {

// What every band and object has: a name unique in the template and
// whether it is printed.
class TReportComponent {
public:
    virtual ~TReportComponent() = default;
    QString Name;
    bool Visible = true;
};

enum class TObjectKind { Text, Picture, QRCode, Barcode, Line, Rectangle };

// An object of a band; Left and Top from the band's top-left corner.
class TReportObject : public TReportComponent {
public:
    explicit TReportObject(TObjectKind kind) : Kind(kind) {}
    const TObjectKind Kind;
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Center, Bottom };

// Frame sides of a text object.
enum TFrameSide : unsigned { fsNone = 0, fsLeft = 1, fsTop = 2, fsRight = 4, fsBottom = 8, fsAll = 15 };

struct TFontSpec {
    QString Family = QStringLiteral("Arial");
    double Size = 8; // points
    bool Bold = false;
    bool Italic = false;

    bool operator==(const TFontSpec &) const = default;
};

// Text with [DataSet."Field"], [Page] and [TotalPages] expressions; each
// value is written through DisplayFormat (expression.h).
class TTextObject : public TReportObject {
public:
    TTextObject() : TReportObject(TObjectKind::Text) {}
    QString Text;
    // Text printed as it is, brackets and all, with no expression read in
    // it: what a before-print handler sets from data.
    bool PlainText = false;
    void SetPlainText(const QString &texto)
    {
        Text = texto;
        PlainText = true;
    }
    QString DisplayFormat;
    TFontSpec Font;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    bool WordWrap = true;
    // Grows downwards with its lines, pushing the band and what lies below it.
    bool CanGrow = false;
    unsigned Frame = fsNone;
    double FrameWidth = 0.2;
    QColor Color = Qt::black;
    QColor Fill; // invalid: transparent
};

// A picture from Picture (set by a handler), else from the bytes of a data
// field (DataField, "DataSet.Field"), else from the file FileName.
class TPictureObject : public TReportObject {
public:
    TPictureObject() : TReportObject(TObjectKind::Picture) {}
    QImage Picture;
    QString DataField;
    QString FileName;
    bool KeepAspectRatio = true;
    bool Center = true;
};

// QR Code (error correction L, UTF-8) of the expression Text.
class TQRCodeObject : public TReportObject {
public:
    TQRCodeObject() : TReportObject(TObjectKind::QRCode) {}
    QString Text;
};

// Code-128 barcode of the expression Text, bars only.
class TBarcodeObject : public TReportObject {
public:
    TBarcodeObject() : TReportObject(TObjectKind::Barcode) {}
    QString Text;
};

// A line from (Left, Top) to (Left + Width, Top + Height).
class TLineObject : public TReportObject {
public:
    TLineObject() : TReportObject(TObjectKind::Line) {}
    double LineWidth = 0.2;
    QColor Color = Qt::black;
};

class TRectangleObject : public TReportObject {
public:
    TRectangleObject() : TReportObject(TObjectKind::Rectangle) {}
    double LineWidth = 0.2;
    QColor Color = Qt::black;
    QColor Fill; // invalid: transparent
};

enum class TBandType { ReportTitle, PageHeader, ColumnHeader, Group, MasterData, Child, Footer, PageFooter, Summary };

// A band's condition: the current row's DataSet.Field, as text and
// trimmed, equal to Value (or, Different, not equal).
struct TPrintCondition {
    QString DataSet;
    QString Field;
    QString Value;
    bool Different = false;
    bool Empty() const { return DataSet.isEmpty(); }
};

class TBand : public TReportComponent {
public:
    TBandType Type = TBandType::MasterData;
    // Printed only when the condition holds (none: always).
    TPrintCondition PrintIf;
    double Height = 0;
    // MasterData: the data set run row by row.
    QString DataSetName;
    // Group: printed before the first row of the masterData that follows it
    // and before each row whose GroupKey field ("DataSet.Field") differs
    // from the previous row's.
    QString GroupKey;
    // PageHeader: also on the first page.
    bool PrintOnFirstPage = true;
    std::vector<std::unique_ptr<TReportObject>> Objects;
    // Child bands printed right after this one, each with its own children.
    std::vector<std::unique_ptr<TBand>> Children;
};

enum class TPaperKind { A4, Roll80, Custom };
enum class TOrientation { Portrait, Landscape };

struct TMargins {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TReportPage : public TReportComponent {
public:
    TPaperKind Paper = TPaperKind::A4;
    TOrientation Orientation = TOrientation::Portrait;
    // Paper size; a roll's height grows with its content.
    double Width = 210, Height = 297;
    bool Roll = false;
    TMargins Margins;
    // Bands in template order; children live in their parent.
    std::vector<std::unique_ptr<TBand>> Bands;
};

class TReportTemplate {
public:
    std::vector<std::unique_ptr<TReportPage>> Pages;
    // Folder that relative picture file names start from.
    QString BaseDir;
    // Any band or object by name; null when absent.
    TReportComponent *FindObject(const QString &name) const;
    // Every band and object, in template order.
    QList<TReportComponent *> AllObjects() const;
};

} // namespace Report
