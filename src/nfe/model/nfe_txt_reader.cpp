// The text layout reader: the file, the dispatch of records, the location
// of a field in its record and the conversion of its value.
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_txt_templates.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/xml/xml_reader.h"
#include "fiscal/xml/xml_text_filter.h"

#include <QFileInfo>

#include <new>

namespace {

constexpr QChar kInicio = u'\u00A7';   // "§": the start of a decorated line
constexpr QChar kMarca = u'\u00A8';    // "¨": the place of a value in a template
constexpr QChar kSeparador = u'|';

// The name counts at the start of the line; followed by "|" it counts anywhere, so other
// characters may come before it.
bool CabecalhoValido(const QString &linha)
{
    return linha.startsWith(u"NOTAFISCAL") || linha.startsWith(u"NOTA FISCAL") || linha.contains(u"NOTAFISCAL|");
}

// Characters `inicio` to `inicio + tamanho - 1` (from 1) as a whole number.
bool Parte(QStringView valor, qsizetype inicio, qsizetype tamanho, int &numero)
{
    return TryStrToInt(valor.mid(inicio - 1, tamanho).toString(), numero);
}

// Reads year, month and day at positions 1, 6 and 9, as in "2024-03-15". The characters between
// them are not examined, and text after the day is ignored.
bool LerData(QStringView valor, TDateTime &data)
{
    int ano = 0, mes = 0, dia = 0;
    return Parte(valor, 1, 4, ano) && Parte(valor, 6, 2, mes) && Parte(valor, 9, 2, dia) &&
           TryEncodeDate(ano, mes, dia, data);
}

// `inicio` is where the hour starts: 1 for a time alone, 12 after a date. In "2024-03-15T10:20:30"
// the hour, minute and second are at 12, 15 and 18.
bool LerHora(QStringView valor, qsizetype inicio, TDateTime &hora)
{
    int h = 0, n = 0, s = 0;
    return Parte(valor, inicio, 2, h) && Parte(valor, inicio + 3, 2, n) && Parte(valor, inicio + 6, 2, s) &&
           TryEncodeTime(h, n, s, 0, hora);
}

// Carries just the field and its text; LerDocumento adds file, line and record.
ENFeRTXTException ErroCampo(QStringView tag, const QString &valor)
{
    return ENFeRTXTException(QStringLiteral("Erro ao ler o campo ") + tag.toString() +
                             QStringLiteral(". Conteúdo inválido = ") + valor);
}

// Restores the reader's target when a pass ends, whatever the way.
class AlvoTemporario {
public:
    // Holds a reference to the reader's own pointer, so the assignment redirects the reader
    // itself. The old target is saved before that.
    AlvoTemporario(TNFe *&alvo, TNFe &temporario) : fAlvo(alvo), fAnterior(alvo) { fAlvo = &temporario; }
    ~AlvoTemporario() { fAlvo = fAnterior; }
    AlvoTemporario(const AlvoTemporario &) = delete;
    AlvoTemporario &operator=(const AlvoTemporario &) = delete;

private:
    TNFe *&fAlvo;
    TNFe *fAnterior;
};

} // namespace

TNFeRTXT::TNFeRTXT(TNFe &AOwner) : NFe(AOwner), fAlvo(&AOwner) {}

// Answers false when the path is not a file or loading fails. The members are set after a
// successful load, so a failure keeps the earlier content.
bool TNFeRTXT::CarregarArquivo(const QString &CaminhoArquivo)
{
    if (!QFileInfo(CaminhoArquivo).isFile())
        return false;
    pcnLeitor::TLeitor leitor;
    try {
        leitor.CarregarArquivo(CaminhoArquivo);
    } catch (const std::runtime_error &) {
        return false;
    }
    QStringList linhas = leitor.Arquivo.split(QStringLiteral("\r\n"));
    linhas.removeLast();   // every line ends in CR LF, so the last part is empty
    ConteudoArquivo = linhas;
    fArquivo = CaminhoArquivo;
    return true;
}

// Answers false for a wrong header or an unknown version, and throws for a bad record. The lines
// are decorated in place, so the file must be loaded again before another call.
bool TNFeRTXT::LerTxt()
{
    if (ConteudoArquivo.isEmpty() || !CabecalhoValido(ConteudoArquivo[0]))
        return false;
    if (ConteudoArquivo.size() < 2)
        throw ENFeRTXTException(fArquivo, 2, QStringLiteral("A"),
                                QStringLiteral("o arquivo termina sem o registro A (versão e Id)"));
    // In "A|4.00|NFe35..." the version takes indexes 2 to 5 and the Id starts at 7. Both are taken
    // before the lines are decorated, which would shift them by one.
    const QString versao = ConteudoArquivo[1].mid(2, 4);
    // The separators on both sides force a whole match, so "1.1" does not pass as "1.10".
    if (!QStringView(u"|1.10|2.00|3.10|4.00|").contains(kSeparador + versao + kSeparador))
        return false;

    LayoutArquivoTXT = CarregarLayoutTXT(versao).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString id = ConteudoArquivo[1].mid(7);
    for (QString &linha : ConteudoArquivo)
        linha = kInicio + linha + kSeparador;
    // Drops the text up to the first ">". Without one, indexOf gives -1 and the whole line is
    // kept.
    for (QString &modelo : LayoutArquivoTXT)
        modelo = kInicio + Trim(modelo.mid(modelo.indexOf(u'>') + 1));
    // The cached field names belong to the previous layout, and fCamposAtuais points into
    // fModelos, so both go together.
    fModelos.clear();
    fCamposAtuais = nullptr;
    const double numeroVersao = FisUtil::StringToFloat(versao);

    // A first pass into a scratch model finds a bad record before the
    // caller's model is touched; the second cannot fail where the first did not.
    {
        TNFe rascunho;
        LerDocumento(rascunho, id, numeroVersao);
    }
    LerDocumento(NFe, id, numeroVersao);
    return true;
}

void TNFeRTXT::LerDocumento(TNFe &alvo, const QString &id, double versao)
{
    AlvoTemporario troca(fAlvo, alvo);
    alvo.infNFe.ID = id;
    alvo.infNFe.Versao = versao;
    for (qsizetype i = 1; i < ConteudoArquivo.size(); ++i) {
        try {
            LerRegistro(ConteudoArquivo[i]);
        } catch (const std::bad_alloc &) {
            // Must come before the std::exception handler, which would report exhausted memory as
            // a bad record.
            throw;
        } catch (const ENFeRTXTException &e) {
            throw ENFeRTXTException(fArquivo, int(i + 1), ID, e.Motivo());
        } catch (const std::exception &e) {
            throw ENFeRTXTException(fArquivo, int(i + 1), ID, QString::fromUtf8(e.what()));
        }
    }
}

TNFeRTXT::Manipulador TNFeRTXT::ManipuladorDe(const QString &codigo)
{
    // Built once, on the first call. If two groups list the same code, the later one replaces the
    // earlier.
    static const QHash<QString, Manipulador> tabela = [] {
        QHash<QString, Manipulador> t;
        for (auto grupo : {RegistrosCabecalho(), RegistrosItem(), RegistrosImposto(), RegistrosFechamento()})
            for (const Entrada &e : grupo)
                t.insert(e.codigo.toString(), e.ler);
        return t;
    }();
    return tabela.value(codigo, nullptr);
}

void TNFeRTXT::LerRegistro(const QString &ARegistro)
{
    Registro = ARegistro;
    // For "§A|4.00|" the first separator is at index 2, so one character is taken: "A".
    ID = Registro.mid(1, Registro.indexOf(kSeparador) - 1).toUpper();
    // The parts are views into Registro, which must stay unchanged while the handler reads them.
    fValores = QStringView(Registro).split(kSeparador);
    fCamposAtuais = nullptr;
    if (ID.isEmpty())
        return;
    // A code without a handler is skipped without an error.
    if (Manipulador ler = ManipuladorDe(ID))
        ler(*this);
}

// Gives the field names of the current record by position. They are kept per ID in fModelos, and
// fCamposAtuais saves the lookup for further fields of the same record.
const QStringList &TNFeRTXT::CamposDoModelo()
{
    if (fCamposAtuais)
        return *fCamposAtuais;
    auto it = fModelos.constFind(ID);
    if (it != fModelos.constEnd())
        return *(fCamposAtuais = &*it);
    QStringList campos;
    // "§" and "|" around the ID keep "A" from matching a template of "A01".
    const QString procura = kInicio + ID + kSeparador;
    for (const QString &modelo : LayoutArquivoTXT) {
        if (!modelo.contains(procura))
            continue;
        const QList<QStringView> partes = QStringView(modelo).split(kSeparador);
        // Parts without the mark become empty names so that positions hold: "§B|cUF¨|cNF¨|" gives
        // "cUF", "cNF" and "".
        for (qsizetype i = 1; i < partes.size(); ++i)
            campos.append(partes[i].endsWith(kMarca) ? partes[i].chopped(1).toString() : QString());
        break;
    }
    return *(fCamposAtuais = &*fModelos.insert(ID, campos));
}

// Counts the separators up to the tag: in "§B|CUF¨|CNF¨|" cNF is 2, and 0 means not found. Only
// the tag is put in upper case, so `Conteudo` must already be.
int TNFeRTXT::LocalizarPosicaoTAG(QStringView TAG, const QString &Conteudo)
{
    const QString procura = kSeparador + TAG.trimmed().toString().toUpper() + kMarca;
    const qsizetype p = Conteudo.indexOf(procura);
    return p < 0 ? 0 : int(QStringView(Conteudo).left(p + 1).count(kSeparador));
}

QString TNFeRTXT::RetornarConteudoTag(QStringView TAG)
{
    const QStringList &campos = CamposDoModelo();
    const QStringView tag = TAG.trimmed();
    qsizetype n = 0;
    for (qsizetype i = 0; i < campos.size() && n == 0; ++i)
        if (!campos[i].isEmpty() && tag.compare(campos[i], Qt::CaseInsensitive) == 0)
            n = i + 1;
    // An unknown tag yields the first part, "§" and the ID, which LerCampo recognises by the "§"
    // and treats as empty.
    if (n == 0)
        return fValores.isEmpty() ? QString() : fValores[0].toString();
    // The value follows the n-th "|" up to the next one.
    return n < fValores.size() - 1 ? fValores[n].toString() : QString();
}

// The type held in the result follows `Tipo`: text, int, double or TDateTime. Callers must take
// out the matching one, as Valor does with double.
TNFeRTXTValor TNFeRTXT::LerCampo(pcnConversao::TpcnTipoCampo Tipo, QStringView TAG)
{
    using namespace pcnConversao;
    QString valor = TrimLeft(RetornarConteudoTag(TAG));
    const QString lido = valor;   // the value the error message shows
    if (valor.startsWith(kInicio))
        valor.clear();
    const bool vazio = Trim(valor).isEmpty();

    switch (Tipo) {
    case tcStr:
        return Trim(pcnAuxiliar::ReverterFiltroTextoXML(valor));
    case tcEsp:
        return valor;
    case tcInt: {
        int numero = 0;
        // The leading zero turns an empty field into 0. Only digits are kept, so "12-3" reads as
        // 123; a number too large for int is an error.
        if (!TryStrToInt(u'0' + FisUtil::OnlyNumber(valor), numero))
            throw ErroCampo(TAG, lido);
        return numero;
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe10:
        try {
            return FisUtil::StringToFloat(u'0' + valor);
        } catch (const EConvertError &) {
            throw ErroCampo(TAG, lido);
        }
    case tcDat:
    case tcDatHor: {
        if (vazio)
            return TDateTime();
        TDateTime data, hora;
        // For tcDat the time is not read and `hora` stays zero, so the sum below is the date
        // alone.
        if (!LerData(valor, data) || (Tipo == tcDatHor && !LerHora(valor, 12, hora)))
            throw ErroCampo(TAG, lido);
        return TDateTime(data.Value + hora.Value);
    }
    case tcHor: {
        if (vazio)
            return TDateTime();
        TDateTime hora;
        if (!LerHora(valor, 1, hora))
            throw ErroCampo(TAG, lido);
        return hora;
    }
    default:
        throw ErroCampo(TAG, lido);
    }
}

// A number that reads well may still not fit Currency; that is reported as the same field error.
Currency TNFeRTXT::Valor(QStringView tag)
{
    const double valor = std::get<double>(LerCampo(pcnConversao::tcDe2, tag));
    try {
        return Currency::FromDouble(valor);
    } catch (const EConvertError &) {
        throw ErroCampo(tag, TrimLeft(RetornarConteudoTag(tag)));
    }
}

// Answers for the model being filled, the scratch one in the first pass. Both passes set the same
// version before the first record.
double TNFeRTXT::Versao() const
{
    return fAlvo->infNFe.Versao;
}
