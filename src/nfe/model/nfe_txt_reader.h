// The reader of the pipe-separated NF-e text layout (versions 1.10, 2.00,
// 3.10 and 4.00): one record per line, the record code and its fields
// separated by "|", in the order of the record's template. It copies what
// the file holds into a model that the caller owns, field by field; it checks
// nothing of the fiscal content.
//
//   TNFe nfe;
//   TNFeRTXT leitor(nfe);
//   leitor.CarregarArquivo(caminho);
//   if (!leitor.LerTxt())       // not in the text layout: read it as XML
//       ...
// A file that is in the text layout but cannot be read raises
// ENFeRTXTException naming the file, the line and the reason; the model is
// then left as it was, so a caller reading a folder can go on with the next.
#pragma once

#include "nfe/model/nfe_txt_reader_error.h"

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/tipo_campo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <span>
#include <variant>

class TNFe;
struct TDetCollectionItem;

// A converted field: text, whole number, double or date-time.
using TNFeRTXTValor = std::variant<QString, int, double, TDateTime>;

class TNFeRTXT {
public:
    // Binds the reader to the model; the model stays with its owner.
    explicit TNFeRTXT(TNFe &AOwner);
    TNFeRTXT(const TNFeRTXT &) = delete;
    TNFeRTXT &operator=(const TNFeRTXT &) = delete;

    // Loads the file's lines (BOM: UTF-8 or UTF-16, else Windows-1252; lines
    // end in CR LF, LF or CR) in place of the loaded ones; false, with nothing
    // changed, when the file does not exist or cannot be read.
    bool CarregarArquivo(const QString &CaminhoArquivo);
    // False, with the model untouched, when the lines are not the text layout
    // of a known version; true when every record was read. Any failure inside
    // the records raises ENFeRTXTException with the file, line and reason, and
    // leaves the model untouched. The lines are decorated on the way, so a
    // second call gives false.
    bool LerTxt();
    // Reads one decorated line ("§" + line + "|") into the model.
    void LerRegistro(const QString &ARegistro);
    // Field TAG of the current record, converted by Tipo; raises
    // ENFeRTXTException "Erro ao ler o campo TAG. Conteúdo inválido = value".
    TNFeRTXTValor LerCampo(pcnConversao::TpcnTipoCampo Tipo, QStringView TAG);
    // The raw text of field TAG of the current record ("§" + the record code
    // when the record's template has no such field).
    QString RetornarConteudoTag(QStringView TAG);
    // Position (from 1) of field TAG in the normalised template; 0 when absent.
    static int LocalizarPosicaoTAG(QStringView TAG, const QString &Conteudo);

    TNFe &NFe;                     // the model to fill
    QStringList ConteudoArquivo;   // the file's lines; decorated by LerTxt
    QStringList LayoutArquivoTXT;  // the version's templates, normalised (and indexed) by LerTxt
    QString Registro;              // the decorated line being read
    QString ID;                    // its record code, upper case

private:
    // The layout versions that the record handlers test.
    static constexpr double kVersao310 = 3.10;
    static constexpr double kVersao400 = 4.00;

    using Manipulador = void (*)(TNFeRTXT &);
    struct Entrada {
        QStringView codigo;
        Manipulador ler;
    };

    // The record handlers, by group of records.
    static std::span<const Entrada> RegistrosCabecalho();
    static std::span<const Entrada> RegistrosItem();
    static std::span<const Entrada> RegistrosImposto();
    static std::span<const Entrada> RegistrosFechamento();
    static Manipulador ManipuladorDe(const QString &codigo);

    void LerDocumento(TNFe &alvo, const QString &id, double versao);
    // The field names of the current record's template, by position - 1.
    const QStringList &CamposDoModelo();

    // The fields of a group's table (nfe_group_tables.h) that the text layout
    // reads in this version, or the named ones whatever the version; defined
    // in nfe_txt_reader_tables.h.
    struct Fonte;
    template <class G, class T>
    void Ler(G &grupo, const T &tabela);
    template <class G, class T>
    void Ler(G &grupo, const T &tabela, std::initializer_list<QStringView> tags);

    // Field readers of the handlers (text, as is, int, double, amount, date,
    // date-time, time, code).
    QString Texto(QStringView tag) { return std::get<QString>(LerCampo(pcnConversao::tcStr, tag)); }
    QString Esp(QStringView tag) { return std::get<QString>(LerCampo(pcnConversao::tcEsp, tag)); }
    int Inteiro(QStringView tag) { return std::get<int>(LerCampo(pcnConversao::tcInt, tag)); }
    double Real(QStringView tag) { return std::get<double>(LerCampo(pcnConversao::tcDe10, tag)); }
    Currency Valor(QStringView tag);
    TDateTime Data(QStringView tag) { return std::get<TDateTime>(LerCampo(pcnConversao::tcDat, tag)); }
    TDateTime DataHora(QStringView tag) { return std::get<TDateTime>(LerCampo(pcnConversao::tcDatHor, tag)); }
    TDateTime Hora(QStringView tag) { return std::get<TDateTime>(LerCampo(pcnConversao::tcHor, tag)); }
    // The code's conversion is given the text; its found flag is not looked at.
    template <class E>
    E Codigo(E (*conversao)(bool &, const QString &), QStringView tag)
    {
        bool ok = false;
        return conversao(ok, Texto(tag));
    }

    // The last entry of a list; std::out_of_range when it is empty.
    template <class L>
    static auto &Ultimo(L &lista)
    {
        return *lista.Items(lista.Count() - 1);
    }

    TNFe &Alvo() const { return *fAlvo; }
    double Versao() const;
    // The last item; std::out_of_range when there is none.
    TDetCollectionItem &Item() const;

    TNFe *fAlvo;
    QString fArquivo;
    QList<QStringView> fValores;           // Registro cut at "|"
    QHash<QString, QStringList> fModelos;  // field names per record code
    const QStringList *fCamposAtuais = nullptr;  // those of the current record
};
