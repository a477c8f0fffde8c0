// The one XML writer of the document engine. Callers write a document in
// order (open a group, write its fields, close it); every field is
// formatted by its type, checked against its bounds and escaped. A breach
// never stops writing: it becomes a line of ListaDeAlertas.
//
//   pcnGerador::TGerador g;
//   g.wGrupo("ide", "B01");
//   g.wCampo(pcnConversao::tcInt, "B08", "nNF", 1, 9, 1, 123, "Número do Documento Fiscal");
//   g.wGrupo("/ide");
//   // g.ArquivoFormatoXML == "<ide><nNF>123</nNF></ide>"
//   // g.ListaDeAlertas.isEmpty()
#pragma once

#include "fiscal/xml/field_value.h"
#include "fiscal/xml/tipo_campo.h"
#include "fiscal/xml/xml_tag_list.h"

#include <QString>
#include <QStringList>

namespace pcnGerador {

// The type a CNPJ is written with: tcEsp, or tcStr when it holds the letters
// of an alphanumeric CNPJ (tcEsp takes digits only); the text is written as
// it stands either way, and its own check follows.
pcnConversao::TpcnTipoCampo TipoCampoCNPJ(const QString &valor);
// The same for an access key: tcStr only for a key of the pattern with such
// letters (FisDFeUtil::ChaveComLetras), so that any other character is still
// refused as tcEsp refuses it.
pcnConversao::TpcnTipoCampo TipoCampoChave(const QString &chave);

inline constexpr char16_t kFormatoAlertaPadrao[] = u"TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

class TGeradorOpcoes {
public:
    // Pattern of one alert line: %TAGNIVEL%, %TAG%, %ID%, %MSG%, %DESCRICAO%.
    QString FormatoAlerta = QString::fromUtf16(kFormatoAlertaPadrao);
    bool RetirarAcentos = true;
    // Runs of blanks collapse to one.
    bool RetirarEspacos = true;
    // What a line break of a text value becomes.
    QString QuebraLinha;
    // One tag a line, indented by TamanhoIdentacao blanks per level.
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    int NivelIdentacao = 0;
    // A required empty field as "<tag/>" (true) or "<tag></tag>".
    bool TagVaziaNoFormatoResumido = true;
    QChar DecimalChar = u'.';
    // A whole decimal value is written without decimals.
    bool SuprimirDecimais = false;
    // Format and check every field, append nothing.
    bool SomenteValidar = false;
};

class TGerador {
public:
    TGerador() = default;

    // Opens the group TAG (text after the name, such as attributes, is kept)
    // or, when TAG begins with "/", closes it. Attribute values are escaped.
    void wGrupo(const QString &TAG, const QString &ID = QString(), bool Identar = true);
    // Closes the group `nome`, as wGrupo("/" + nome) does.
    void wFecharGrupo(QStringView nome, bool Identar = true);
    // Writes one field; ocorrencias -1 writes and checks nothing, 0 omits an
    // empty value, 1 writes it always.
    void wCampo(pcnConversao::TpcnTipoCampo Tipo, const QString &ID, const QString &TAG, int min, int max,
                int ocorrencias, const FieldValue &valor, const QString &Descricao = QString(),
                bool ParseTextoXML = true, const QString &Atributo = QString());
    // The same for texts held as views (field tables); the texts an alert
    // line names are made only for an alert.
    void wCampo(pcnConversao::TpcnTipoCampo Tipo, QStringView ID, QStringView TAG, int min, int max, int ocorrencias,
                const FieldValue &valor, QStringView Descricao, bool ParseTextoXML = true);
    // A CPF (up to 11 digits) or a CNPJ (any other count), with check digits.
    void wCampoCNPJCPF(const QString &ID1, const QString &ID2, const QString &CNPJCPF, bool obrigatorio = true,
                       bool PreencheZeros = true);
    // A CNPJ for Brazil (country 1058); for other countries an empty CNPJ element.
    void wCampoCNPJ(const QString &ID, const QString &CNPJ, int cPais, bool obrigatorio);
    // Adds one alert line unless Alerta is blank.
    void wAlerta(const QString &ID, const QString &TAG, const QString &Descricao, const QString &Alerta);
    // Appends a ready-made fragment as it stands.
    void wTexto(const QString &Texto);

    // Text-layout filler: selects the templates of a layout ID, fills one
    // field of the current record lines, and finishes the text.
    void gtNivel(const QString &ID);
    void gtCampo(const QString &Tag, const QString &ConteudoProcessado);
    void gtAjustarRegistros(const QString &ID);

    QString ArquivoFormatoXML;
    QStringList ListaDeAlertas;
    TGeradorOpcoes Opcoes;
    // The open groups, each between "<" and ">", for alert lines.
    QString TagNivel;
    // Put in front of every tag name (a namespace prefix); never set by the system.
    QString Prefixo;
    // "|"-separated tag beginnings that stay out of TagNivel.
    QString IgnorarTagNivel;
    // "|"-separated tag beginnings that lower the indentation by one.
    QString IgnorarTagIdentacao;
    // Layout ID of the group opened last, upper case (text layout).
    QString IDNivel;
    // The text-layout output, one record a line (CR LF), and its templates.
    QString ArquivoFormatoTXT;
    QStringList LayoutArquivoTXT;

private:
    void AbrirGrupo(const QString &TAG, const QString &ID, bool Identar);
    void EscreverCampo(pcnConversao::TpcnTipoCampo Tipo, QStringView ID, QStringView TAG, int min, int max,
                       int ocorrencias, const FieldValue &valor, QStringView Descricao, bool ParseTextoXML,
                       QStringView Atributo);
    // Indentation before, and CR LF after, one line of indented output.
    void AbrirLinha()
    {
        if (Opcoes.IdentarXML)
            Indentar();
    }
    void FecharLinha()
    {
        if (Opcoes.IdentarXML)
            ArquivoFormatoXML += u"\r\n";
    }
    void Indentar();
    // Index of the first TXT line of the current record group.
    int fTxtInicioGrupo = 0;
    // Reused buffers for the text of a formatted number and of a closing tag.
    QString fNumero;
    QString fFechamento;
    // The two ignore lists, asked for every group.
    TListaDeTags fIgnorarNivel;
    TListaDeTags fIgnorarIdentacao;
};

} // namespace pcnGerador
