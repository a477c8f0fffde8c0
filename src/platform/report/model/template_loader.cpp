/*
 * Turns template XML into a tree of pages, bands and objects in one forward pass over a stream
 * reader. Ler checks the root and calls LerPagina, which calls LerBanda, which calls itself for
 * child bands and LerObjeto for the rest. Each starts with the reader on its own start element and
 * leaves it at the matching end, so attributes have to be read before the content. The first
 * problem found throws through Falhar, so a caller gets a whole template or an EReport.
 */
#include "platform/report/model/template_loader.h"

#include "platform/report/report_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <initializer_list>
#include <utility>

namespace Report {

namespace {

const QString kRaiz = QStringLiteral("vnfreport");

// One spelling accepted in the XML and its enum value, held as int so that one struct serves
// tables of different enums; Escolha casts it back.
struct TNomeValor {
    const char *Nome;
    int Valor;
};

// Named values of the enumerated attributes.
constexpr TNomeValor kPapeis[] = {{"A4", int(TPaperKind::A4)}, {"roll80", int(TPaperKind::Roll80)},
                                  {"custom", int(TPaperKind::Custom)}};
constexpr TNomeValor kOrientacoes[] = {{"portrait", int(TOrientation::Portrait)},
                                       {"landscape", int(TOrientation::Landscape)}};
constexpr TNomeValor kBandas[] = {
    {"reportTitle", int(TBandType::ReportTitle)}, {"pageHeader", int(TBandType::PageHeader)},
    {"columnHeader", int(TBandType::ColumnHeader)}, {"group", int(TBandType::Group)},
    {"masterData", int(TBandType::MasterData)},
    {"child", int(TBandType::Child)}, {"footer", int(TBandType::Footer)},
    {"pageFooter", int(TBandType::PageFooter)}, {"summary", int(TBandType::Summary)}};
constexpr TNomeValor kHorizontais[] = {
    {"left", int(THAlign::Left)}, {"center", int(THAlign::Center)}, {"right", int(THAlign::Right)}};
constexpr TNomeValor kVerticais[] = {
    {"top", int(TVAlign::Top)}, {"center", int(TVAlign::Center)}, {"bottom", int(TVAlign::Bottom)}};

// Reads one document. The reader's position and the names seen are used up by Ler, so each
// document needs a new object.
class TLeitor {
public:
    TLeitor(const QByteArray &xml, QString origem) : FXml(xml), FOrigem(std::move(origem)) {}

    TReportTemplate Ler();

private:
    // The line reported is where the reader stands when a check fails, not the exact place of the
    // attribute. Being noreturn, it lets Logico and Escolha end in a call to it without returning
    // a value.
    [[noreturn]] void Falhar(const QString &motivo) const
    {
        throw EReport(QStringLiteral("Modelo de relatório %1inválido (linha %2): %3")
                          .arg(FOrigem.isEmpty() ? QString() : u'"' + FOrigem + QStringLiteral("\" "))
                          .arg(FXml.lineNumber())
                          .arg(motivo));
    }

    // Fails on an attribute outside `permitidos`.
    void Conferir(std::initializer_list<const char *> permitidos) const;
    QString Texto(const char *nome, const QString &padrao = QString()) const;
    double Numero(const char *nome, double padrao) const;
    bool Logico(const char *nome, bool padrao) const;
    QColor Cor(const char *nome, const QColor &padrao) const;
    template <typename E, size_t N>
    E Escolha(const char *nome, const TNomeValor (&tabela)[N], E padrao) const;
    void Nomear(TReportComponent &c);

    std::unique_ptr<TReportPage> LerPagina();
    std::unique_ptr<TBand> LerBanda(bool filha);
    std::unique_ptr<TReportObject> LerObjeto();
    // The element's text content, up to its end.
    QString Conteudo();

    QXmlStreamReader FXml;
    QString FOrigem;
    // Names given so far in the whole template; pages, bands and objects share this one set.
    QSet<QString> FNomes;
};

void TLeitor::Conferir(std::initializer_list<const char *> permitidos) const
{
    // A misspelt attribute would otherwise go unseen and its default be used, so each reading
    // method calls this before it takes any value.
    for (const QXmlStreamAttribute &a : FXml.attributes()) {
        bool ok = false;
        for (const char *p : permitidos)
            ok = ok || a.name() == QLatin1StringView(p);
        if (!ok)
            Falhar(QStringLiteral("atributo \"%1\" desconhecido em <%2>").arg(a.name(), FXml.name()));
    }
}

// With no default given, an absent attribute comes back as a null string. The typed readers below
// test for null, not for empty, to decide on their own default.
QString TLeitor::Texto(const char *nome, const QString &padrao) const
{
    const auto a = FXml.attributes();
    return a.hasAttribute(QLatin1StringView(nome)) ? a.value(QLatin1StringView(nome)).toString() : padrao;
}

double TLeitor::Numero(const char *nome, double padrao) const
{
    const QString t = Texto(nome);
    if (t.isNull())
        return padrao;
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    // Zero is accepted and a negative number is not, so a line object can only run rightwards and
    // downwards from its Left and Top.
    if (!ok || v < 0)
        Falhar(QStringLiteral("\"%1\" não é um número válido em %2").arg(t, QLatin1StringView(nome)));
    return v;
}

bool TLeitor::Logico(const char *nome, bool padrao) const
{
    const QString t = Texto(nome);
    if (t.isNull())
        return padrao;
    // The spelling is exact: "True" or "1" ends in the error below.
    if (t == u"true")
        return true;
    if (t == u"false")
        return false;
    Falhar(QStringLiteral("\"%1\" não é true nem false em %2").arg(t, QLatin1StringView(nome)));
}

QColor TLeitor::Cor(const char *nome, const QColor &padrao) const
{
    const QString t = Texto(nome);
    if (t.isNull())
        return padrao;
    // QColor::fromString also takes names such as "red" and shorter or longer # forms. The length
    // of 7 and the leading # narrow that down to #rrggbb.
    const QColor c = QColor::fromString(t);
    if (t.size() != 7 || !t.startsWith(u'#') || !c.isValid())
        Falhar(QStringLiteral("\"%1\" não é uma cor #rrggbb em %2").arg(t, QLatin1StringView(nome)));
    return c;
}

template <typename E, size_t N>
E TLeitor::Escolha(const char *nome, const TNomeValor (&tabela)[N], E padrao) const
{
    const QString t = Texto(nome);
    if (t.isNull())
        return padrao;
    // The accepted spellings are gathered during the search so that a miss can list them:
    // paper="A5" ends with "use A4, roll80, custom".
    QStringList nomes;
    for (const TNomeValor &nv : tabela) {
        if (t == QLatin1StringView(nv.Nome))
            return E(nv.Valor);
        nomes << QLatin1StringView(nv.Nome);
    }
    Falhar(QStringLiteral("%1=\"%2\" desconhecido (use %3)").arg(QLatin1StringView(nome), t, nomes.join(u", ")));
}

// Pages go through here as well as bands and objects, because FindObject searches all three and
// returns the first match: a repeated name would hide the later component.
void TLeitor::Nomear(TReportComponent &c)
{
    c.Name = Texto("name");
    c.Visible = Logico("visible", true);
    // Unnamed components leave before the duplicate check; otherwise the second one in a template
    // would be refused.
    if (c.Name.isEmpty())
        return;
    if (FNomes.contains(c.Name))
        Falhar(QStringLiteral("nome \"%1\" repetido").arg(c.Name));
    FNomes.insert(c.Name);
}

// Besides returning the text, this moves the reader to the object's end tag, where the loop in
// LerBanda goes on from. It has to run even for objects that take no text. An element nested in
// the object is an error.
QString TLeitor::Conteudo()
{
    const QString t = FXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (FXml.hasError())
        Falhar(FXml.errorString());
    return t;
}

TReportTemplate TLeitor::Ler()
{
    TReportTemplate modelo;
    // Skips what may come before the root, such as the XML declaration and comments. A DTD also
    // comes there, so it is refused before the content could use an entity it declares.
    while (!FXml.atEnd()) {
        FXml.readNext();
        if (FXml.tokenType() == QXmlStreamReader::DTD)
            Falhar(QStringLiteral("DTD não é aceito"));
        if (FXml.isStartElement())
            break;
    }
    // Plain text or empty input ends here for lack of a start element; "vazio" is the reason shown
    // when the reader itself reports no error.
    if (FXml.hasError() || !FXml.isStartElement())
        Falhar(QStringLiteral("não é um modelo no formato XML <%1> (%2)")
                   .arg(kRaiz, FXml.hasError() ? FXml.errorString() : QStringLiteral("vazio")));
    if (FXml.name() != kRaiz)
        Falhar(QStringLiteral("elemento raiz <%1>, esperado <%2>").arg(FXml.name(), kRaiz));
    Conferir({"version"});
    // A root without a version counts as version 1.
    if (Texto("version", QStringLiteral("1")) != u"1")
        Falhar(QStringLiteral("versão \"%1\" não suportada").arg(Texto("version")));
    while (FXml.readNextStartElement()) {
        if (FXml.name() != u"page")
            Falhar(QStringLiteral("<%1> inesperado em <%2>").arg(FXml.name(), kRaiz));
        modelo.Pages.push_back(LerPagina());
    }
    // readNextStartElement returns false at a closing tag and also on broken XML, so the loops
    // here, in LerPagina and in LerBanda can all end early without a message. This check turns
    // that into an error before the template is returned.
    if (FXml.hasError())
        Falhar(FXml.errorString());
    if (modelo.Pages.empty())
        Falhar(QStringLiteral("nenhuma página"));
    return modelo;
}

std::unique_ptr<TReportPage> TLeitor::LerPagina()
{
    Conferir({"name", "visible", "paper", "orientation", "width", "height", "margins"});
    auto p = std::make_unique<TReportPage>();
    Nomear(*p);
    p->Paper = Escolha("paper", kPapeis, TPaperKind::A4);
    p->Orientation = Escolha("orientation", kOrientacoes, TOrientation::Portrait);
    // The width and height attributes are read only for custom paper; the other kinds fix their
    // own size.
    switch (p->Paper) {
    case TPaperKind::A4:
        p->Width = 210, p->Height = 297;
        break;
    case TPaperKind::Roll80:
        p->Width = 80, p->Height = 0, p->Roll = true;
        break;
    case TPaperKind::Custom:
        p->Width = Numero("width", 0), p->Height = Numero("height", 0);
        if (p->Width <= 0 || p->Height <= 0)
            Falhar(QStringLiteral("papel custom sem width e height"));
        break;
    }
    // Swaps the sides without comparing them: A4 becomes 297 x 210, and a custom 100 x 50 becomes
    // 50 x 100. A roll is left out, since swapping 80 x 0 would give it no width.
    if (p->Orientation == TOrientation::Landscape && !p->Roll)
        std::swap(p->Width, p->Height);
    const QString m = Texto("margins");
    if (!m.isNull()) {
        // simplified() trims the ends and reduces each run of blanks to one space. Without it a
        // double space would yield an empty part, which fails as a number.
        const QStringList partes = m.simplified().split(u' ');
        QList<double> v;
        for (const QString &s : partes) {
            bool ok = false;
            v << s.toDouble(&ok);
            if (!ok || v.last() < 0)
                Falhar(QStringLiteral("margins=\"%1\" inválido").arg(m));
        }
        if (v.size() != 4)
            Falhar(QStringLiteral("margins=\"%1\" deve ter esquerda, topo, direita e base").arg(m));
        // The order is that of the TMargins fields: "2 3 2 4" gives Left 2, Top 3, Right 2 and
        // Bottom 4.
        p->Margins = {v[0], v[1], v[2], v[3]};
    }
    while (FXml.readNextStartElement()) {
        if (FXml.name() != u"band")
            Falhar(QStringLiteral("<%1> inesperado em <page>").arg(FXml.name()));
        p->Bands.push_back(LerBanda(false));
    }
    return p;
}

std::unique_ptr<TBand> TLeitor::LerBanda(bool filha)
{
    Conferir({"type", "name", "visible", "height", "dataset", "printOnFirstPage", "printIf", "key"});
    auto b = std::make_unique<TBand>();
    // Tested apart because Escolha would quietly turn a missing type into its default, masterData.
    if (Texto("type").isNull())
        Falhar(QStringLiteral("<band> sem type"));
    b->Type = Escolha("type", kBandas, TBandType::MasterData);
    // One comparison covers both mistakes: a child band directly in a page, and a band of another
    // type inside a band.
    if ((b->Type == TBandType::Child) != filha)
        Falhar(filha ? QStringLiteral("dentro de uma banda só cabe <band type=\"child\">")
                     : QStringLiteral("banda child fora de outra banda"));
    Nomear(*b);
    b->Height = Numero("height", 0);
    b->DataSetName = Texto("dataset");
    b->PrintOnFirstPage = Logico("printOnFirstPage", true);
    if (const QString c = Texto("printIf"); !c.isNull()) {
        // "Itens.tipo != 2" gives Itens, tipo, != and 2. The value is everything after the first
        // operator, so it may be empty or hold a further "=": "A.B=x=y" compares with "x=y".
        static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)\\.(\\w+)\\s*(=|!=)(.*)$"));
        const QRegularExpressionMatch m = re.match(c);
        if (!m.hasMatch())
            Falhar(QStringLiteral("printIf=\"%1\" deve ser Conjunto.Campo=valor ou Conjunto.Campo!=valor").arg(c));
        // The captures follow the field order of TPrintCondition, whose last member is Different.
        // With no printIf, DataSet stays empty and Empty() is true.
        b->PrintIf = {m.captured(1), m.captured(2), m.captured(4).trimmed(), m.captured(3) == u"!="};
    }
    b->GroupKey = Texto("key");
    static const QRegularExpression chave(QStringLiteral("^\\w+\\.\\w+$"));
    // key and dataset are each required on one band type and refused on the others, so a misplaced
    // one fails at load.
    if (b->Type == TBandType::Group && !chave.match(b->GroupKey).hasMatch())
        Falhar(QStringLiteral("banda group \"%1\" precisa de key=\"Conjunto.Campo\"").arg(b->Name));
    if (b->Type != TBandType::Group && !b->GroupKey.isNull())
        Falhar(QStringLiteral("key só vale em group"));
    if (b->Type == TBandType::MasterData && b->DataSetName.isEmpty())
        Falhar(QStringLiteral("banda masterData \"%1\" sem dataset").arg(b->Name));
    if (b->Type != TBandType::MasterData && !b->DataSetName.isEmpty())
        Falhar(QStringLiteral("dataset só vale em masterData"));
    // Child bands and objects go to separate lists. Each keeps its XML order, but their order
    // relative to each other is lost: an object written after a child band still belongs to this
    // band.
    while (FXml.readNextStartElement()) {
        if (FXml.name() == u"band")
            b->Children.push_back(LerBanda(true));
        else
            b->Objects.push_back(LerObjeto());
    }
    return b;
}

// Reads the attributes of the kind, then the common ones, then the content. The content has to
// come last, because Conteudo moves the reader off the start element and its attributes go with
// it.
std::unique_ptr<TReportObject> TLeitor::LerObjeto()
{
    const QString tipo = FXml.name().toString();
    std::unique_ptr<TReportObject> o;
    if (tipo == u"text") {
        Conferir({"name", "visible", "left", "top", "width", "height", "font", "size", "bold", "italic", "align",
                  "valign", "wrap", "grow", "frame", "frameWidth", "color", "fill", "format", "plain"});
        auto t = std::make_unique<TTextObject>();
        // Passing the member's current value as the default keeps Arial, 8 points and the 0.2
        // frame width stated in one place, the class itself.
        t->Font.Family = Texto("font", t->Font.Family);
        t->Font.Size = Numero("size", t->Font.Size);
        t->Font.Bold = Logico("bold", false);
        t->Font.Italic = Logico("italic", false);
        t->HAlign = Escolha("align", kHorizontais, THAlign::Left);
        t->VAlign = Escolha("valign", kVerticais, TVAlign::Top);
        t->WordWrap = Logico("wrap", true);
        t->CanGrow = Logico("grow", false);
        t->PlainText = Logico("plain", false);
        t->FrameWidth = Numero("frameWidth", t->FrameWidth);
        t->Color = Cor("color", t->Color);
        t->Fill = Cor("fill", QColor());
        t->DisplayFormat = Texto("format");
        const QString lados = Texto("frame");
        for (QChar c : lados) {
            // The position of the letter is its bit in TFrameSide, so "ltrb" has to keep the order
            // of that enum. "lb" gives 1 | 8 = 9 and all four give 15, fsAll; a repeated letter
            // changes nothing.
            const int i = QStringLiteral("ltrb").indexOf(c);
            if (i < 0)
                Falhar(QStringLiteral("frame=\"%1\": use as letras l, t, r e b").arg(lados));
            t->Frame |= 1u << i;
        }
        o = std::move(t);
    } else if (tipo == u"picture") {
        Conferir({"name", "visible", "left", "top", "width", "height", "file", "data", "keepAspect", "center"});
        auto p = std::make_unique<TPictureObject>();
        p->FileName = Texto("file");
        p->DataField = Texto("data");
        p->KeepAspectRatio = Logico("keepAspect", true);
        p->Center = Logico("center", true);
        o = std::move(p);
    } else if (tipo == u"qrcode") {
        Conferir({"name", "visible", "left", "top", "width", "height"});
        o = std::make_unique<TQRCodeObject>();
    } else if (tipo == u"barcode") {
        Conferir({"name", "visible", "left", "top", "width", "height", "type"});
        // The type is checked but not stored, since a TBarcodeObject is Code-128 by definition.
        if (Texto("type", QStringLiteral("code128")) != u"code128")
            Falhar(QStringLiteral("código de barras \"%1\" não suportado (use code128)").arg(Texto("type")));
        o = std::make_unique<TBarcodeObject>();
    } else if (tipo == u"line") {
        Conferir({"name", "visible", "left", "top", "width", "height", "lineWidth", "color"});
        auto l = std::make_unique<TLineObject>();
        l->LineWidth = Numero("lineWidth", l->LineWidth);
        l->Color = Cor("color", l->Color);
        o = std::move(l);
    } else if (tipo == u"rect") {
        Conferir({"name", "visible", "left", "top", "width", "height", "lineWidth", "color", "fill"});
        auto r = std::make_unique<TRectangleObject>();
        r->LineWidth = Numero("lineWidth", r->LineWidth);
        r->Color = Cor("color", r->Color);
        r->Fill = Cor("fill", QColor());
        o = std::move(r);
    } else {
        Falhar(QStringLiteral("objeto <%1> desconhecido").arg(tipo));
    }
    Nomear(*o);
    o->Left = Numero("left", 0);
    o->Top = Numero("top", 0);
    o->Width = Numero("width", 0);
    o->Height = Numero("height", 0);
    const QString conteudo = Conteudo();
    // Text keeps its blanks and line breaks as written. QR code and barcode content is trimmed, so
    // that indentation in the XML does not end up in the code. The remaining kinds accept blanks
    // only.
    if (auto *t = dynamic_cast<TTextObject *>(o.get()))
        t->Text = conteudo;
    else if (auto *q = dynamic_cast<TQRCodeObject *>(o.get()))
        q->Text = conteudo.trimmed();
    else if (auto *b = dynamic_cast<TBarcodeObject *>(o.get()))
        b->Text = conteudo.trimmed();
    else if (!conteudo.trimmed().isEmpty())
        Falhar(QStringLiteral("<%1> não tem conteúdo").arg(tipo));
    return o;
}

} // namespace

TReportTemplate CarregarModeloDeTexto(const QByteArray &xml, const QString &origem)
{
    return TLeitor(xml, origem).Ler();
}

TReportTemplate CarregarModeloDeArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EReport(QStringLiteral("Modelo de relatório \"%1\" não pode ser lido: %2").arg(caminho, f.errorString()));
    // The path goes in as the origin, so that errors in the content name the file too.
    TReportTemplate t = CarregarModeloDeTexto(f.readAll(), caminho);
    // Set only here: a template loaded from text has an empty BaseDir until its caller fills it.
    // The path is absolute, so a later change of working directory does not affect it.
    t.BaseDir = QFileInfo(caminho).absolutePath();
    return t;
}

} // namespace Report
