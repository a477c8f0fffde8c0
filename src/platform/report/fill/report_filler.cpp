/*
 * Lays a report template out into prepared pages whose items have positions in millimetres.
 * Preencher rewinds the data sets, runs PreencherPagina for each visible template page and finally
 * replaces the page number markers. ImprimirBanda has Medir append a band's items to the current
 * page, then moves them down to FY, or onto a new page first when they do not fit. FY, FLimite,
 * FCorpoNaPagina and the last entry of FPaginas are the shared state, so NovaPagina must run
 * before a band is printed and FecharPagina after the last.
 */
#include "platform/report/fill/report_filler.h"

#include "platform/report/fill/expression.h"
#include "platform/report/fill/text_layout.h"
#include "platform/report/render/barcode_128.h"
#include "platform/report/render/qr_code.h"
#include "platform/report/report_error.h"

#include <QDir>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Report {

namespace {

// Tolerance in millimetres, so that rounding in summed heights does not push out a band that fits
// exactly.
constexpr double kEps = 1e-6;

// A band laid out at the end of the current page's items, from Inicio on,
// at the band's own top.
struct TBandaMedida {
    double Altura = 0;
    qsizetype Inicio = 0;
};

class TPreenchedor {
public:
    TPreenchedor(TReportTemplate &modelo, const QList<TReportDataSource *> &conjuntos, const TBeforePrint &antes)
        : FModelo(modelo), FAntes(antes)
    {
        // Lower-case names make the lookup ignore case; of two sets with the same name, the later
        // one replaces the earlier.
        for (TReportDataSource *c : conjuntos)
            FConjuntos.insert(c->Name().toLower(), c);
    }

    QList<TPreparedPage> Preencher();

private:
    void PreencherPagina(const TReportPage &pagina);
    void NovaPagina(bool primeira);
    void FecharPagina();
    // The band and its children; with `quebrar`, a band that does not fit
    // what is left of the page goes to a new page.
    void ImprimirBanda(TBand &banda, bool quebrar = true);
    // Leaves the items on the current page without moving FY: the caller must place them from
    // Inicio on and add Altura.
    TBandaMedida Medir(TBand &banda);
    // The group bands whose key changed on the current row (on the first
    // row, all), an outer group's change starting the inner ones too.
    void ImprimirGrupos(const QList<TBand *> &grupos, QStringList &chaves, bool primeira);
    // Whether the band's printIf holds for the current rows.
    bool Condicao(const TBand &banda);
    // Called before Visible is read, so a change the callback makes to it counts for this very
    // print.
    void Avisar(TReportComponent &c)
    {
        if (FAntes)
            FAntes(c);
    }

    // The item of a visible object, filled in place; how much it grew.
    void Item(TReportObject &o, TPreparedItem &item, double &crescimento);
    void ItemTexto(const TTextObject &t, TPreparedItem &item, double &crescimento);
    QList<TPreparedItem> &Itens() { return FPaginas.last().Items; }
    // The items from `inicio` on moved down by `dy`.
    void Descer(qsizetype inicio, double dy);
    QImage Imagem(const TPictureObject &p);
    QString Avaliar(const QString &texto, const QString &formato);
    TReportDataSource *Conjunto(const QString &nome);
    QVariant Valor(const QString &conjunto, const QString &campo);
    // A picture's "DataSet.Field".
    QVariant Campo(const QString &referencia);

    TReportTemplate &FModelo;
    const TBeforePrint &FAntes;
    QHash<QString, TReportDataSource *> FConjuntos;
    TMedidorTexto FMedidor;
    // Parsed texts by their source, so an object repeated on each row is parsed once.
    QHash<QString, QList<TTextPart>> FAnalises;
    QList<TPreparedPage> FPaginas;

    const TReportPage *FPagina = nullptr;
    TBand *FCabecalho = nullptr;
    TBand *FRodape = nullptr;
    // The column header of the rows running, repeated on each new page.
    TBand *FCabecalhoColunas = nullptr;
    // Height already used, measured from the top of the printable area.
    double FY = 0;
    // The lowest point a body band may reach; infinite on a roll, which therefore never breaks.
    double FLimite = 0;
    // Whether the page holds more than its headers: only then may a band
    // that does not fit go to the next page.
    bool FCorpoNaPagina = false;
};

QList<TPreparedPage> TPreenchedor::Preencher()
{
    for (TReportDataSource *c : std::as_const(FConjuntos))
        c->First();
    for (const auto &p : FModelo.Pages)
        if (p->Visible)
            PreencherPagina(*p);
    // The total is known only now, so the lines still carry markers. Numbering runs through all
    // template pages: two followed by three give 1 to 5 of 5.
    const int total = int(FPaginas.size());
    const QString totalTexto = QString::number(total);
    for (int i = 0; i < total; ++i) {
        TPreparedPage &p = FPaginas[i];
        p.PageNo = i + 1;
        p.TotalPages = total;
        const QString numero = QString::number(p.PageNo);
        for (TPreparedItem &item : p.Items)
            for (QString &linha : item.Lines)
                if (linha.contains(kMarcaPagina) || linha.contains(kMarcaTotalPaginas)) {
                    linha.replace(kMarcaPagina, numero);
                    linha.replace(kMarcaTotalPaginas, totalTexto);
                }
    }
    return FPaginas;
}

void TPreenchedor::PreencherPagina(const TReportPage &pagina)
{
    FPagina = &pagina;
    FCabecalho = FRodape = FCabecalhoColunas = nullptr;
    // Header and footer are looked up before the first page starts, because NovaPagina prints the
    // one and subtracts the other's height. The first band of each type wins.
    for (const auto &b : pagina.Bands) {
        if (b->Type == TBandType::PageHeader && !FCabecalho)
            FCabecalho = b.get();
        if (b->Type == TBandType::PageFooter && !FRodape)
            FRodape = b.get();
    }
    NovaPagina(true);
    TBand *cabecalhoPendente = nullptr;
    QList<TBand *> grupos;
    // Starts true so that a footer with no data band before it prints; after an empty data set,
    // footers are skipped until a later one has rows.
    bool linhasImpressas = true;
    for (const auto &b : pagina.Bands) {
        switch (b->Type) {
        case TBandType::ColumnHeader:
            // Column header and group bands are only held here; the next MasterData band uses them
            // and then drops them, even when it has no rows.
            cabecalhoPendente = b.get();
            break;
        case TBandType::Group:
            grupos.append(b.get());
            break;
        case TBandType::MasterData: {
            TReportDataSource *conjunto = Conjunto(b->DataSetName);
            // Rewinds again because an earlier band may have read the same data set to its end.
            conjunto->First();
            linhasImpressas = !conjunto->Eof();
            if (linhasImpressas) {
                // The column header goes with the first row to the next page
                // when both do not fit on this one.
                if (cabecalhoPendente && FY + cabecalhoPendente->Height + b->Height > FLimite + kEps &&
                    FCorpoNaPagina) {
                    // With FY at 250, a header of 6, a row of 5 and a limit of 260, 261 does not
                    // fit and both go on together. The template heights are used, before any
                    // growth.
                    FecharPagina();
                    NovaPagina(false);
                }
                if (cabecalhoPendente)
                    ImprimirBanda(*cabecalhoPendente);
                // Set only after the header has printed: if that print broke the page, NovaPagina
                // would otherwise repeat the header and it would appear twice.
                FCabecalhoColunas = cabecalhoPendente;
                QStringList chaves(grupos.size());
                bool primeira = true;
                for (; !conjunto->Eof(); conjunto->Next()) {
                    ImprimirGrupos(grupos, chaves, primeira);
                    primeira = false;
                    ImprimirBanda(*b);
                }
                // Pages started by later footers or summaries must not repeat this header.
                FCabecalhoColunas = nullptr;
            }
            cabecalhoPendente = nullptr;
            grupos.clear();
            break;
        }
        case TBandType::Footer:
            if (linhasImpressas)
                ImprimirBanda(*b);
            break;
        default:
            break;
        }
    }
    // Summaries wait until all other bands are done, wherever they stand in the template.
    for (const auto &b : pagina.Bands)
        if (b->Type == TBandType::Summary)
            ImprimirBanda(*b);
    FecharPagina();
}

void TPreenchedor::NovaPagina(bool primeira)
{
    const TReportPage &pg = *FPagina;
    TPreparedPage p;
    p.Width = pg.Width;
    p.PaperHeight = pg.Height;
    p.Roll = pg.Roll;
    p.Margins = pg.Margins;
    // A page mostly holds as many items as the one before it.
    if (!FPaginas.isEmpty())
        p.Items.reserve(FPaginas.last().Items.size());
    FPaginas.append(std::move(p));
    FY = 0;
    // A page of 297 with margins of 10 and a footer of 15 leaves 262 for the body.
    FLimite = pg.Roll ? std::numeric_limits<double>::infinity()
                      : pg.Height - pg.Margins.Top - pg.Margins.Bottom - (FRodape ? FRodape->Height : 0);
    // Titles print above the page header. Passing false here and below keeps these bands from
    // starting a page while one is being started.
    if (primeira)
        for (const auto &b : pg.Bands)
            if (b->Type == TBandType::ReportTitle)
                ImprimirBanda(*b, false);
    // A title counts as body, the headers after it do not. Without this, a band taller than the
    // page would leave behind a page with nothing but headers.
    FCorpoNaPagina = FY > kEps;
    if (FCabecalho && (!primeira || FCabecalho->PrintOnFirstPage))
        ImprimirBanda(*FCabecalho, false);
    if (FCabecalhoColunas)
        ImprimirBanda(*FCabecalhoColunas, false);
}

void TPreenchedor::FecharPagina()
{
    if (FRodape) {
        Avisar(*FRodape);
        if (FRodape->Visible) {
            const TBandaMedida m = Medir(*FRodape);
            // On a sheet the footer sits at the bottom of the printable area; on a roll it follows
            // the content directly.
            const double topo = FPagina->Roll ? FY : FPagina->Height - FPagina->Margins.Top - FPagina->Margins.Bottom - m.Altura;
            Descer(m.Inicio, topo);
            FY = std::max(FY, topo + m.Altura);
        }
    }
    // Margins stay out, since TPreparedPage::Height adds them and they may still change.
    if (FPagina->Roll)
        FPaginas.last().ContentHeight = FY;
}

void TPreenchedor::ImprimirGrupos(const QList<TBand *> &grupos, QStringList &chaves, bool primeira)
{
    bool mudou = primeira;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString &k = grupos[i]->GroupKey;
        const qsizetype ponto = k.indexOf(u'.');
        const QString valor = FormatarValor(Valor(k.left(ponto), k.mid(ponto + 1)), QString());
        // Once set, the flag stays set for the inner groups: if the outer key goes from A to B
        // while the inner one stays 1, both bands print. The first row prints them all, even with
        // empty keys.
        mudou = mudou || valor != chaves[i];
        chaves[i] = valor;
        if (mudou)
            ImprimirBanda(*grupos[i]);
    }
}

bool TPreenchedor::Condicao(const TBand &banda)
{
    const TPrintCondition &c = banda.PrintIf;
    if (c.Empty())
        return true;
    const bool igual = FormatarValor(Valor(c.DataSet, c.Field), QString()).trimmed() == c.Value;
    // Different inverts the test: an equal value prints when it is false and suppresses the band
    // when it is true.
    return igual != c.Different;
}

void TPreenchedor::ImprimirBanda(TBand &banda, bool quebrar)
{
    Avisar(banda);
    // A band left out here takes its children with it.
    if (!banda.Visible || !Condicao(banda))
        return;
    TBandaMedida m = Medir(banda);
    if (quebrar && FY + m.Altura > FLimite + kEps && FCorpoNaPagina) {
        // The band's items go with it to the next page.
        QList<TPreparedItem> &antes = Itens();
        // The items must be taken off before FecharPagina appends the footer's, and before
        // NovaPagina grows FPaginas, after which the reference may dangle. Moving them avoids
        // measuring again, which would call the callback twice.
        QList<TPreparedItem> itens(std::make_move_iterator(antes.begin() + m.Inicio),
                                   std::make_move_iterator(antes.end()));
        antes.resize(m.Inicio);
        FecharPagina();
        NovaPagina(false);
        // The new page may already hold header items, so the band's start is taken afresh.
        m.Inicio = Itens().size();
        Itens().append(std::move(itens));
    }
    Descer(m.Inicio, FY);
    FY += m.Altura;
    // Only bands allowed to break count as body, which leaves out headers.
    FCorpoNaPagina = FCorpoNaPagina || quebrar;
    // Children follow as bands of their own, so each can go to the next page without its parent.
    for (const auto &filha : banda.Children)
        ImprimirBanda(*filha, quebrar);
}

TBandaMedida TPreenchedor::Medir(TBand &banda)
{
    // Where each item's object lies in the band, and how much it grew.
    struct TMedido {
        double Topo;
        double Base;
        double Crescimento;
    };
    TBandaMedida m;
    QList<TPreparedItem> &itens = Itens();
    m.Inicio = itens.size();
    QVarLengthArray<TMedido, 64> medidos;
    for (const auto &o : banda.Objects) {
        Avisar(*o);
        if (!o->Visible)
            continue;
        // One failing object discards the band's items so far, and the error gains the object's
        // name.
        try {
            double crescimento = 0;
            Item(*o, itens.emplaceBack(), crescimento);
            medidos.append({o->Top, o->Top + o->Height, crescimento});
        } catch (const EReport &e) {
            itens.resize(m.Inicio);
            throw EReport(QStringLiteral("Objeto \"%1\": %2").arg(o->Name, e.Mensagem()));
        }
    }
    // What starts below a grown object moves down with it.
    double descida = 0;
    // Items and medidos share an index because invisible objects enter neither. If an object from
    // 0 to 5 grows by 4, one starting at 5 moves down 4, one beside it at 0 stays, and the band
    // becomes 4 taller.
    for (qsizetype i = 0; i < medidos.size(); ++i) {
        double desloca = 0;
        for (const TMedido &b : medidos)
            if (b.Crescimento > 0 && b.Base <= medidos[i].Topo + kEps)
                desloca = std::max(desloca, b.Crescimento);
        itens[m.Inicio + i].Rect.translate(0, desloca);
        descida = std::max(descida, desloca + medidos[i].Crescimento);
    }
    m.Altura = banda.Height + descida;
    return m;
}

void TPreenchedor::Descer(qsizetype inicio, double dy)
{
    QList<TPreparedItem> &itens = Itens();
    for (qsizetype i = inicio; i < itens.size(); ++i)
        itens[i].Rect.translate(0, dy);
}

void TPreenchedor::Item(TReportObject &o, TPreparedItem &item, double &crescimento)
{
    // Text goes its own way because it is the one kind that can grow. The casts here rely on Kind
    // matching the object's class.
    if (o.Kind == TObjectKind::Text) {
        ItemTexto(static_cast<const TTextObject &>(o), item, crescimento);
        return;
    }
    item.Kind = o.Kind;
    item.Name = o.Name;
    item.Rect = QRectF(o.Left, o.Top, o.Width, o.Height);
    switch (o.Kind) {
    case TObjectKind::Text:
        break;
    case TObjectKind::Picture: {
        const auto &p = static_cast<const TPictureObject &>(o);
        item.Picture = Imagem(p);
        item.KeepAspectRatio = p.KeepAspectRatio;
        item.Center = p.Center;
        break;
    }
    case TObjectKind::QRCode: {
        const QString texto = Avaliar(static_cast<const TQRCodeObject &>(o).Text, QString());
        // An empty text is not encoded and leaves Modules at 0.
        if (!texto.isEmpty()) {
            TSimboloQR s = CodificarQRCode(texto);
            item.Modules = s.Modulos;
            item.Dark = std::move(s.Pontos);
        }
        break;
    }
    case TObjectKind::Barcode: {
        const QString texto = Avaliar(static_cast<const TBarcodeObject &>(o).Text, QString());
        if (!texto.isEmpty())
            item.Bars = BarrasCode128(texto);
        break;
    }
    case TObjectKind::Line: {
        const auto &l = static_cast<const TLineObject &>(o);
        item.LineWidth = l.LineWidth;
        item.Color = l.Color;
        break;
    }
    case TObjectKind::Rectangle: {
        const auto &r = static_cast<const TRectangleObject &>(o);
        item.LineWidth = r.LineWidth;
        item.Color = r.Color;
        item.Fill = r.Fill;
        break;
    }
    }
}

void TPreenchedor::ItemTexto(const TTextObject &t, TPreparedItem &item, double &crescimento)
{
    item.Kind = TObjectKind::Text;
    item.Name = t.Name;
    item.Font = t.Font;
    item.HAlign = t.HAlign;
    item.VAlign = t.VAlign;
    item.Frame = t.Frame;
    item.LineWidth = t.FrameWidth;
    item.Color = t.Color;
    item.Fill = t.Fill;
    item.LineHeight = FMedidor.AlturaLinha(t.Font);
    // PlainText skips the parser, so brackets in it are printed as they stand.
    const QString valor = t.PlainText ? t.Text : Avaliar(t.Text, t.DisplayFormat);
    item.Lines = FMedidor.Quebrar(t.Font, valor, t.Width - 2 * kRecuoTextoX, t.WordWrap);
    double altura = t.Height;
    const double necessaria = item.Lines.size() * item.LineHeight + 2 * kRecuoTextoY;
    // Three lines of 4 need 12 + 0.6 = 12.6, so a frame of 5 grows by 7.6.
    if (t.CanGrow && necessaria > altura) {
        crescimento = necessaria - altura;
        altura = necessaria;
    } else if (necessaria > altura + kEps) {
        // Without growth, only whole lines are kept, but at least one: a height of 10 with lines
        // of 4 gives 2.35 and so two. The 0.01 forgives a last line that is short by a hair.
        const auto cabem = qsizetype(std::max(1.0, std::floor((altura - 2 * kRecuoTextoY) / item.LineHeight + 0.01)));
        item.Lines = item.Lines.mid(0, cabem);
    }
    item.Rect = QRectF(t.Left, t.Top, t.Width, altura);
}

QImage TPreenchedor::Imagem(const TPictureObject &p)
{
    // A picture set directly wins over the data field, and that over the file. Bytes that do not
    // decode give a null image, while an unreadable file raises.
    if (!p.Picture.isNull())
        return p.Picture;
    if (!p.DataField.isEmpty()) {
        const QVariant v = Campo(p.DataField);
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>();
        return QImage::fromData(v.toByteArray());
    }
    if (p.FileName.isEmpty())
        return {};
    // A relative name is resolved against BaseDir; an absolute one is used as it is.
    const QString caminho = QDir(FModelo.BaseDir).filePath(p.FileName);
    QImage i(caminho);
    if (i.isNull())
        throw EReport(QStringLiteral("imagem \"%1\" não encontrada ou ilegível").arg(caminho));
    return i;
}

TReportDataSource *TPreenchedor::Conjunto(const QString &nome)
{
    TReportDataSource *c = FConjuntos.value(nome.toLower());
    if (!c)
        throw EReport(QStringLiteral("conjunto de dados \"%1\" não habilitado no relatório").arg(nome));
    return c;
}

QVariant TPreenchedor::Valor(const QString &conjunto, const QString &campo)
{
    TReportDataSource *c = Conjunto(conjunto);
    // Checked apart because Value returns an invalid QVariant both for an unknown field and for no
    // current row; only the first is a template error.
    if (!c->HasField(campo))
        throw EReport(QStringLiteral("campo \"%1\" não existe no conjunto de dados \"%2\"").arg(campo, c->Name()));
    return c->Value(campo);
}

QVariant TPreenchedor::Campo(const QString &referencia)
{
    const qsizetype ponto = referencia.indexOf(u'.');
    QString campo = referencia.mid(ponto + 1);
    if (campo.startsWith(u'"') && campo.endsWith(u'"') && campo.size() >= 2)
        campo = campo.mid(1, campo.size() - 2);
    // Rejects a reference with no dot (-1) and one that starts with a dot (0).
    if (ponto <= 0)
        throw EReport(QStringLiteral("data=\"%1\" deve ser Conjunto.Campo").arg(referencia));
    return Valor(referencia.left(ponto), campo);
}

QString TPreenchedor::Avaliar(const QString &texto, const QString &formato)
{
    auto it = FAnalises.constFind(texto);
    if (it == FAnalises.constEnd())
        it = FAnalises.insert(texto, AnalisarTexto(texto));
    QString saida;
    for (const TTextPart &parte : *it) {
        switch (parte.Kind) {
        case TTextPart::Literal:
            saida += parte.Text;
            break;
        case TTextPart::Field:
            // The format applies to fields alone; literal text around them is copied unchanged.
            saida += FormatarValor(Valor(parte.DataSet, parte.FieldName), formato);
            break;
        case TTextPart::Page:
            // The number is not known during layout, so a one-character marker holds its place, in
            // line breaking too, until Preencher replaces it.
            saida += kMarcaPagina;
            break;
        case TTextPart::TotalPages:
            saida += kMarcaTotalPaginas;
            break;
        }
    }
    return saida;
}

} // namespace

QList<TPreparedPage> PrepararPaginas(TReportTemplate &modelo, const QList<TReportDataSource *> &conjuntos,
                                     const TBeforePrint &antesDeImprimir)
{
    // The filler lives for this one call, so its borrowed template, data sets and callback need to
    // last no longer.
    return TPreenchedor(modelo, conjuntos, antesDeImprimir).Preencher();
}

} // namespace Report
