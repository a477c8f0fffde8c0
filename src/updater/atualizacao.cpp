/*
 * Brings a product's version list into the program folder and installs the newest package it
 * names. AtualizaProduto reads the list text from that folder, so CarregaLista must have put it
 * there, in this run or an earlier one. Name, version and the presence of a hash are settled
 * before the package is downloaded; its hash and unpacked tree are checked before files move into
 * place. Failures travel as ERenova, and work folders disappear with the objects that own them.
 */
#include "updater/atualizacao.h"

#include "fiscal/core/cp1252.h"
#include "platform/process/process_end.h"
#include "updater/download.h"
#include "updater/instalacao.h"
#include "updater/produtos.h"
#include "updater/renova_erro.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace {

const QString kCaminhoServidor = QStringLiteral("/sistemas/automatica/");

// A work folder inside the program folder (the same file system, so that
// files move into place by renaming), removed with everything it holds.
class TPastaTrabalho {
public:
    explicit TPastaTrabalho(const QString &pasta)
        : dir_(pasta + QStringLiteral("/.vnRenova-XXXXXX"))
    {
        // QTemporaryDir reports a failed creation only through isValid, so it is tested here,
        // before a path is built on it.
        if (!dir_.isValid())
            throw ERenova(QStringLiteral("Não foi possível criar uma pasta de trabalho em %1: %2")
                              .arg(pasta, dir_.errorString()));
    }
    QString Caminho(const QString &nome) const { return dir_.filePath(nome); }
    QString Subpasta(const QString &nome) const
    {
        const QString p = dir_.filePath(nome);
        if (!QDir().mkpath(p))
            throw ERenova(QStringLiteral("Não foi possível criar a pasta %1").arg(p));
        return p;
    }

private:
    QTemporaryDir dir_;
};

// Gives lower-case hex. AtualizaProduto compares it as plain text, so the hash from the list must
// have the same form. The file is hashed as a stream, not loaded whole.
QString Sha256(const QString &arquivo)
{
    QFile f(arquivo);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        throw ERenova(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, f.errorString()));
    return QString::fromLatin1(h.result().toHex());
}

void Renomeia(const QString &de, const QString &para)
{
    // rename replaces an existing target in one step, whereas QFile::rename refuses one. It works
    // only within one file system, which is why work folders lie inside the program folder.
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0)
        throw ERenova(QStringLiteral("Não foi possível gravar %1").arg(para));
}

} // namespace

TAtualizacao::TAtualizacao(QString pasta, QString codigo, TAjustesRenova ajustes, TArquivador arquivador, TLog log)
    : pasta_(std::move(pasta)),
      codigo_(std::move(codigo)),
      ajustes_(std::move(ajustes)),
      arquivador_(std::move(arquivador)),
      log_(std::move(log))
{
}

QString TAtualizacao::ArquivoTexto() const
{
    return pasta_ + u'/' + codigo_.toUpper() + QStringLiteral(".TXT");
}

QString TAtualizacao::ExtraiTexto(const QString &arquivo, const QString &para) const
{
    const QString nome = QFileInfo(ArquivoTexto()).fileName();
    for (const TEntradaPacote &e : arquivador_.Lista(arquivo)) {
        // The entry's whole path is compared, so a text of that name in a subfolder does not
        // match. Case is ignored, but the archive's own spelling is used from here on, because the
        // unpacked file carries it.
        if (!e.pasta && e.caminho.compare(nome, Qt::CaseInsensitive) == 0) {
            arquivador_.Extrai(arquivo, para, {e.caminho});
            ConfereArvore(para);
            const QString texto = para + u'/' + e.caminho;
            // An exit code of zero does not prove that the named file arrived, so its presence is
            // tested.
            if (!QFileInfo(texto).isFile())
                throw ERenova(
                    QStringLiteral("O 7-Zip não desempacotou %1 de %2").arg(e.caminho, QFileInfo(arquivo).fileName()));
            return texto;
        }
    }
    throw ERenova(QStringLiteral("A lista %1 não contém o arquivo %2").arg(QFileInfo(arquivo).fileName(), nome));
}

bool TAtualizacao::CarregaLista()
{
    log_(QStringLiteral("ACESSANDO LISTA WEB"));
    const QString temp = pasta_ + QStringLiteral("/LISTA_TEMP.ZIP");
    const QString mantida = pasta_ + QStringLiteral("/LISTA.ZIP");
    // The download has its own name, so the kept list stays untouched until the new one has been
    // verified and read.
    fDownloadVerificado(UrlDoServidor(ajustes_, kCaminhoServidor + codigo_.toUpper() + QStringLiteral(".zip")), temp,
                        ajustes_);

    const TPastaTrabalho trabalho(pasta_);
    // Both texts can have the same name, so each archive is unpacked into its own subfolder.
    const QString textoNovo = ExtraiTexto(temp, trabalho.Subpasta(QStringLiteral("nova")));
    QString texto = textoNovo;
    bool nova = true;
    if (QFileInfo::exists(mantida)) {
        log_(QStringLiteral("VERIFICANDO SE LISTA ESTA ATUALIZADA"));
        const QString textoMantido = ExtraiTexto(mantida, trabalho.Subpasta(QStringLiteral("mantida")));
        // Compares the modification times that 7-Zip restores from the archives, in whole seconds:
        // 12:00:05.9 against a kept 12:00:05.1 is not newer.
        nova = QFileInfo(textoMantido).lastModified().toSecsSinceEpoch()
            < QFileInfo(textoNovo).lastModified().toSecsSinceEpoch();
        if (!nova)
            texto = textoMantido;
    }
    // The text first: a list taken over always has its text in the folder.
    Renomeia(texto, ArquivoTexto());
    // Even without a newer list, the kept list's text has just been put back into the folder, so
    // LeLista can read it.
    if (!nova) {
        log_(QStringLiteral("LISTA ATUAL JA ATUALIZADA"));
        return false;
    }
    Renomeia(temp, mantida);
    log_(QStringLiteral("CARREGANDO LISTA ATUALIZADA"));
    return true;
}

TListaVersoes TAtualizacao::LeLista() const
{
    QFile f(ArquivoTexto());
    if (!f.open(QIODevice::ReadOnly))
        throw ERenova(QStringLiteral("Não foi possível abrir a lista de versões %1: %2")
                          .arg(f.fileName(), f.exists() ? QStringLiteral("sem permissão de leitura")
                                                        : QStringLiteral("o arquivo não existe")));
    return LerListaVersoes(FromCp1252(f.readAll()));
}

QString TAtualizacao::VersaoInstalada() const
{
    const QString gravada = ajustes_.versaoInstalada;
    // An empty or malformed setting falls back to the program file's time.
    return VersaoValida(gravada) ? gravada : VersaoAtual();
}

QString TAtualizacao::VersaoRecente(const TListaVersoes &lista, const QString &codigo)
{
    // Every name is checked, not just the newest, so one bad name refuses the whole list. This
    // comes before a name is used as a file name or in an address.
    for (const QString &nome : lista.pacotes)
        if (!NomePacoteValido(nome))
            throw ERenova(QStringLiteral("Nome de pacote recusado: %1").arg(nome));
    const QString recente = lista.Recente();
    if (recente.isEmpty())
        throw ERenova(QStringLiteral("A lista de versões não indica nenhum pacote"));
    const QString versao = VersaoDoPacote(recente, codigo);
    if (!VersaoValida(versao))
        throw ERenova(QStringLiteral("O pacote %1 não traz a versão no nome (AAAAMMDDHHMM)").arg(recente));
    return versao;
}

bool TAtualizacao::MaisNovaQueInstalada(const QString &versao) const
{
    const QString instalada = VersaoInstalada();
    // Both versions are digits of one fixed width, so text order is date order: "202401020304" >
    // "202312312359". An equal version is not newer.
    return instalada.isEmpty() || versao > instalada;
}

QString TAtualizacao::VersaoAtual() const
{
    const QString programa = ProgramaDoProduto(codigo_);
    const QFileInfo arquivo(pasta_ + u'/' + programa);
    // The empty name is tested too, because the path would then be the folder itself, which exists
    // and has a time of its own.
    if (programa.isEmpty() || !arquivo.exists())
        return {};
    // "MM" is the month and "mm" the minutes; "hh" counts to 23 because no AM/PM mark is asked
    // for.
    return arquivo.lastModified().toString(QStringLiteral("yyyyMMddhhmm"));
}

void TAtualizacao::AtualizaProduto()
{
    log_(QStringLiteral("FINALIZANDO EXECUTAVEIS"));
    const QString programa = ProgramaDoProduto(codigo_);
    // Running copies get up to espera_ to end before they are forced.
    if (!programa.isEmpty())
        Process::EndProgram(pasta_ + u'/' + programa, espera_);

    const TListaVersoes lista = LeLista();
    for (const QString &nome : lista.pacotes)
        log_(QStringLiteral("BAIXANDO ARQUIVO: ") + nome.toUpper());
    // Must come before recente is used below, since it is this call that validates the names.
    const QString versao = VersaoRecente(lista, codigo_);
    const QString recente = lista.Recente();
    // Never an older or the same version over the installed one.
    if (!MaisNovaQueInstalada(versao))
        throw ERenova(QStringLiteral("A versão %1 do pacote %2 não é mais nova que a instalada (%3): o pacote não foi "
                                     "instalado")
                          .arg(versao, recente, VersaoInstalada()));
    // Tested before the download, so a package that could not be checked is not fetched.
    const QString sha256 = lista.Sha256Recente();
    if (sha256.isEmpty())
        throw ERenova(QStringLiteral("A lista de versões não traz o SHA-256 do pacote %1").arg(recente));

    const TPastaTrabalho trabalho(pasta_);
    // The package waits in the work folder, so a refused one is deleted along with it.
    const QString pacote = trabalho.Caminho(recente);
    // Percent-encoding keeps characters such as a space or "#" in the name within the path of the
    // address.
    fDownloadVerificado(
        UrlDoServidor(ajustes_,
                      kCaminhoServidor + codigo_ + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(recente))),
        pacote, ajustes_);
    // The signature covers the bytes alone: the signed list binds them to the name.
    if (Sha256(pacote) != sha256)
        throw ERenova(QStringLiteral("O SHA-256 do pacote %1 difere do da lista de versões: o pacote não foi aceito")
                          .arg(recente));
    log_(QStringLiteral("VERIFICANDO SE LISTA ESTA ATUALIZADA"));
    const QString desempacotado = trabalho.Subpasta(QStringLiteral("pacote"));
    // No names are passed, so one refused entry anywhere in the package stops the installation.
    arquivador_.Extrai(pacote, desempacotado);
    ConfereArvore(desempacotado);
    // The reserve folder lies in the work folder, on the same file system, and disappears with it
    // once the method ends.
    MoveParaPasta(desempacotado, pasta_, trabalho.Subpasta(QStringLiteral("reserva")));
    // Recorded only after the move has succeeded: when that throws, the ini keeps the old version
    // and the package can be installed on a later try.
    GravaVersaoInstalada(pasta_, versao);
    // The package is kept beside the program; the installation does not depend on it.
    std::rename(QFile::encodeName(pacote).constData(), QFile::encodeName(pasta_ + u'/' + recente).constData());
}
