/*
 * Lists the regular files of an unpacked tree and moves them one by one into a destination tree,
 * keeping a journal of what it did. Each file replaced is first renamed into the reserve folder,
 * and each folder created is noted. On an exception the journal is replayed backwards before the
 * error goes on to the caller as ERenova or unchanged. File system errors are turned into ERenova
 * at the two public functions.
 */
#include "updater/instalacao.h"

#include "updater/renova_erro.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Caminho(const QString &s)
{
    return fs::path(QFile::encodeName(s).toStdString());
}

QString Texto(const fs::path &p)
{
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// The plain files under the folder, relative to it; raises on anything else.
std::vector<fs::path> Arquivos(const fs::path &pasta)
{
    std::vector<fs::path> arquivos;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(pasta)) {
        // symlink_status looks at the link itself, so a link to a regular file is refused instead
        // of passing as its target.
        const fs::file_status s = e.symlink_status();
        if (fs::is_regular_file(s))
            arquivos.push_back(fs::relative(e.path(), pasta));
        else if (!fs::is_directory(s))
            throw ERenova(QStringLiteral("O pacote contém um item que não é arquivo nem pasta: %1")
                              .arg(Texto(fs::relative(e.path(), pasta))));
    }
    std::sort(arquivos.begin(), arquivos.end());   // one order whatever the file system's
    return arquivos;
}

// Makes the folders of `alvo` that are missing and records them, outermost first.
void CriaPastas(const fs::path &alvo, std::vector<fs::path> &criadas)
{
    std::vector<fs::path> faltam;
    // Climbs until something exists: for a/b/c with only a present, it collects a/b/c and a/b, and
    // the reverse loop below creates a/b first.
    for (fs::path p = alvo; !p.empty() && !fs::exists(fs::symlink_status(p)); p = p.parent_path())
        faltam.push_back(p);
    for (auto it = faltam.rbegin(); it != faltam.rend(); ++it) {
        fs::create_directory(*it);
        // Noted only after creation succeeds, so a failure midway leaves in the list just the
        // folders that this run made.
        criadas.push_back(*it);
    }
}

struct Movido {
    fs::path origem;
    fs::path alvo;
    fs::path reserva; // the replaced file, when there was one
    bool novoNoLugar = false;
};

// Puts the replaced files back and removes the folders made, innermost first.
void Desfaz(const std::vector<Movido> &movidos, const std::vector<fs::path> &criadas)
{
    for (auto it = movidos.rbegin(); it != movidos.rend(); ++it) {
        // Errors go to ec and are ignored, so one failed step neither stops the rest of the undo
        // nor throws from the caller's catch block. The new file leaves first, which frees the
        // name for the old one.
        std::error_code ec;
        if (it->novoNoLugar)
            fs::rename(it->alvo, it->origem, ec);
        if (!it->reserva.empty())
            fs::rename(it->reserva, it->alvo, ec);
    }
    for (auto it = criadas.rbegin(); it != criadas.rend(); ++it) {
        std::error_code ec;
        fs::remove(*it, ec);   // only when empty again
    }
}

} // namespace

void ConfereArvore(const QString &pasta)
{
    try {
        Arquivos(Caminho(pasta));
    } catch (const fs::filesystem_error &e) {
        throw ERenova(
            QStringLiteral("Não foi possível ler o pacote desempacotado: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void MoveParaPasta(const QString &origem, const QString &destino, const QString &reserva)
{
    const fs::path de = Caminho(origem), para = Caminho(destino), guarda = Caminho(reserva);
    std::vector<Movido> movidos;
    std::vector<fs::path> criadas;   // in the program folder
    try {
        // The whole list is built before the first move, so a refused item raises while both
        // journals are still empty.
        for (const fs::path &rel : Arquivos(de)) {
            Movido m{de / rel, para / rel, {}, false};
            CriaPastas(m.alvo.parent_path(), criadas);
            const fs::file_status atual = fs::symlink_status(m.alvo);
            if (fs::is_directory(atual))
                throw ERenova(QStringLiteral("Há uma pasta com o nome do arquivo %1").arg(Texto(m.alvo)));
            if (fs::exists(atual)) {
                m.reserva = guarda / rel;
                fs::create_directories(m.reserva.parent_path());
                fs::rename(m.alvo, m.reserva);
            }
            // Recorded between the two renames: if the second fails, the entry has its reserve but
            // novoNoLugar is false, and Desfaz only restores the old file.
            movidos.push_back(m);
            fs::rename(m.origem, m.alvo);
            movidos.back().novoNoLugar = true;
        }
    } catch (const fs::filesystem_error &e) {
        Desfaz(movidos, criadas);
        throw ERenova(QStringLiteral("Não foi possível instalar os arquivos em %1: %2")
                          .arg(destino, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Desfaz(movidos, criadas);
        throw;
    }
}
