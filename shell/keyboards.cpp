/*
 * Shares key sets by file path and switches the keyboard layout between the two card sides. A
 * request searches the cached entries first and then loads the file; a set that failed to load, or
 * whose path was already taken, goes to a second list so that it is still deleted with the cache.
 * The standard set of a side falls back from the given file to the program folder's file and then
 * to a set made in code. The functions at the end take their arguments from the application
 * settings.
 */
#include "shell/keyboards.h"

#include "shell/shellids.h"
#include "keyboard/keystorage.h"
#include "platform/exceptions.h"
#include "platform/layouts.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/loaderrors.h"
#include "shell/paths.h"

#include <algorithm>
#include <memory>

namespace {

// Owns a set until it is handed on.
struct SetHolder {
    CKeyStorage* set = new CKeyStorage;
    ~SetHolder() { DeleteKeySet(set); }
    // The exchange leaves null behind, so the destructor no longer reaches the set that was handed
    // out.
    CKeyStorage* release() { return std::exchange(set, nullptr); }
};

bool namesFolder(const QString& name) { return name.contains('/') || name.contains('\\'); }

QString standardFileName(int side)
{
    // An empty string resource must not pass through: MakeProgramPath would turn the empty name
    // into an empty path.
    const QString name = LoadString(side == 0 ? IDS_STANDARD_KEYFILE_FRONT : IDS_STANDARD_KEYFILE_BACK);
    return name.isEmpty() ? QStringLiteral("Standard.key") : name;
}

} // namespace

CKeySetCache::CKeySetCache() = default;

CKeySetCache::~CKeySetCache()
{
    for (const Entry& e : m_entries)
        DeleteKeySet(e.set);
    for (CKeyStorage* set : m_kept)
        DeleteKeySet(set);
}

CKeyStorage* CKeySetCache::Find(const QString& path) const
{
    for (const Entry& e : m_entries) {
        if (e.path == path)
            return e.set;
    }
    return nullptr;
}

bool CKeySetCache::Owns(const CKeyStorage* set) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [set](const Entry& e) { return e.set == set; }) ||
           std::find(m_kept.begin(), m_kept.end(), set) != m_kept.end();
}

bool CKeySetCache::Add(const QString& path, CKeyStorage* set)
{
    if (!set)
        return false;
    // The order of the tests matters. The same set under the same path counts as success, while a
    // set owned in any other way is refused before it can be stored twice and so deleted twice.
    CKeyStorage* cached = Find(path);
    if (cached == set)
        return true;
    if (Owns(set))
        return false;
    if (cached) {
        m_kept.push_back(set);
        return false;
    }
    m_entries.push_back({path, set});
    return true;
}

CKeyStorage* CKeySetCache::GetKeyboard(const QString& path, bool passFailuresOn)
{
    if (CKeyStorage* cached = Find(path))
        return cached;
    // Until one of the lists has the set, the holder deletes it, so neither a load failure that is
    // thrown on nor a push_back that throws leaks it.
    SetHolder holder;
    bool loaded = true;
    try {
        holder.set->Load(path);
    } catch (...) {
        if (passFailuresOn)
            throw;
        ReportLoadException(path, std::current_exception());
        loaded = false;
    }
    if (!loaded) {
        // Keep what was read, but away from the file.
        holder.set->SetPathName(QString());
        m_kept.push_back(holder.set);
        return holder.release();
    }
    m_entries.push_back({path, holder.set});
    return holder.release();
}

QString CKeySetCache::GetKeyboardPath(const CKeyStorage& set) const
{
    for (const Entry& e : m_entries) {
        if (e.set->IsEqual(set))
            return e.path;
    }
    return QString();
}

CKeyStorage* CKeySetCache::GetStandardKeyboard(int side, const QString& fileName)
{
    const QString first = namesFolder(fileName) ? fileName : MakeProgramPath(fileName);
    // A CException moves on to the next candidate; an exception of another type leaves the method.
    try {
        return GetKeyboard(first, true);
    } catch (CException&) {
    }
    const QString fallback = MakeProgramPath(standardFileName(side));
    try {
        return GetKeyboard(fallback, true);
    } catch (CException&) {
    }
    std::unique_ptr<CKeyStorage, void (*)(CKeyStorage*)> builtIn(MakeBuiltInKeySet(), DeleteKeySet);
    // A standard file that is there but cannot be read is not the built-in set's
    // file: saving the set must not write over it.
    if (!FileExists(fallback))
        builtIn->SetPathName(fallback);
    // The second attempt threw, so the fallback path has no entry yet. From here on Find gives
    // this set for that path and the file is not tried again while the cache lives.
    m_entries.push_back({fallback, builtIn.get()});
    return builtIn.release();
}

CKeyStorage* MakeBuiltInKeySet()
{
    static const char16_t kCharacters[] =
        u"\u00C1\u00C2\u00C3\u00C4\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF\u00D2\u00D3\u00D4"
        u"\u00D5\u00D9\u00DA\u00DB\u00DD\u00E0\u00E1\u00E2\u00E3\u00E5\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED"
        u"\u00EE\u00EF\u00F1\u00F2\u00F3\u00F4\u00F5\u00F5\u00F6\u00F9\u00FA\u00FB\u00FD\u00FF\u00BF";
    SetHolder holder;
    for (const char16_t* c = kCharacters; *c; ++c)
        holder.set->AddTail(new KeyContent(QString(QChar(*c)), 0, ModNone));
    return holder.release();
}

void InitKeyboardLayouts(const QString& front, const QString& back, QString& startLayout)
{
    CKeyboardLayoutService& service = GetKeyboardLayoutService();
    // Read before the availability test, so startLayout is overwritten even when there is no
    // service.
    startLayout = service.GetCurrentLayoutName();
    if (!service.IsAvailable())
        return;
    for (const QString* layout : {&front, &back}) {
        if (!layout->isEmpty() && !service.LoadLayout(*layout))
            AfxMessageBox(IDS_LAYOUT_NOT_LOADED, MB_OK);
    }
}

// With front "A" and back empty, side 0 activates "A", side 1 leaves the layout alone and gives
// "", and side -1 goes back to startLayout. With both empty, side -1 does nothing either.
QString ActivateKeyboardLayout(int side, const QString& front, const QString& back, const QString& startLayout)
{
    QString layout;
    switch (side) {
    case 0: layout = front; break;
    case 1: layout = back; break;
    case -1:
        if (!front.isEmpty() || !back.isEmpty())
            layout = startLayout;
        break;
    default: break;
    }
    if (layout.isEmpty())
        return QString();
    return GetKeyboardLayoutService().ActivateLayout(layout) ? layout : QString();
}

CKeySetCache& GetKeySetCache(CAppSettings& settings)
{
    if (!settings.m_KeySetCache)
        settings.m_KeySetCache = std::make_shared<CKeySetCache>();
    return *settings.m_KeySetCache;
}

CKeySetCache& GetKeySetCache() { return GetKeySetCache(GetAppSettings()); }

void InitKeyboardLayouts()
{
    CAppSettings& s = GetAppSettings();
    InitKeyboardLayouts(s.m_strKeyboardLeft, s.m_strKeyboardRight, s.m_strStartLayout);
}

QString ActivateKeyboardLayout(int side)
{
    const CAppSettings& s = GetAppSettings();
    return ActivateKeyboardLayout(side, s.m_strKeyboardLeft, s.m_strKeyboardRight, s.m_strStartLayout);
}

CKeyStorage* GetKeyboard(const QString& path, bool passFailuresOn) { return GetKeySetCache().GetKeyboard(path, passFailuresOn); }

QString GetKeyboardPath(const CKeyStorage& set) { return GetKeySetCache().GetKeyboardPath(set); }

CKeyStorage* GetStandardKeyboard(int side)
{
    CAppSettings& s = GetAppSettings();
    // A side other than 0 takes the back's file, as in standardFileName.
    return GetKeySetCache(s).GetStandardKeyboard(side, side == 0 ? s.m_strKeyFilename1 : s.m_strKeyFilename2);
}
