#pragma once
// Command routing. Every menu entry, toolbar button and key-table entry sends a
// numeric command id. The router hands the id along the chain active view, its
// document, its child frame, the main frame, the application; the first target
// whose table has the id handles it. The same chain answers "is this command
// enabled, checked, what does it say?" through a CCmdUI, when a menu is about to
// show and on an idle tick for bars.
#include "platform/object.h"
#include "platform/platformids.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class CFrameWnd;
class CView;

// The state an enable rule sets for one command. A rule that does not call a
// setter leaves that part as it was.
class CCmdUI {
public:
    explicit CCmdUI(unsigned id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true)
    {
        m_bEnabled = on;
        m_bEnableSet = true;
    }
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int state = 1)
    {
        m_nCheck = state;
        m_bCheckSet = true;
    }
    virtual void SetText(const QString& text)
    {
        m_strText = text;
        m_bTextSet = true;
    }

    unsigned m_nID;
    bool m_bEnabled = false;
    int m_nCheck = 0;
    QString m_strText;
    bool m_bEnableSet = false;
    bool m_bCheckSet = false;
    bool m_bTextSet = false;
    // Set by the router when some target had an entry for the id.
    bool m_bHandled = false;
};

// Something that takes part in command routing.
class CCmdTarget : public CObject {
public:
    ~CCmdTarget() override = default;

    // With `ui` null: carries out the command and returns true when this target
    // has an entry for it. With `ui`: runs the enable rule into it and returns
    // true when this target has an entry.
    virtual bool OnCmdMsg(unsigned id, CCmdUI* ui) { return false; }

    // A notification from a control (`controlId`, `code`, `record`). Returns true
    // when this target handled it and stores its answer in `*result`.
    virtual bool OnNotify(unsigned controlId, int code, void* record, long* result) { return false; }

protected:
    CCmdTarget() = default;
};

// One class's table of id -> handler and id -> enable rule. A class's OnCmdMsg
// keeps a static table and asks it first, then its base class:
//
//   bool CMyView::OnCmdMsg(unsigned id, CCmdUI* ui) {
//       static const CommandMap<CMyView> map = CommandMap<CMyView>()
//           .On(57635, &CMyView::OnEditCut, &CMyView::OnUpdateEditCut);
//       return map.Dispatch(*this, id, ui) || Base::OnCmdMsg(id, ui);
//   }
//
// An entry with a handler but no enable rule is enabled. An entry with only an
// enable rule handles no command but answers for its state.
template <class T>
class CommandMap {
public:
    using Handler = std::function<void(T&, unsigned)>;
    using Update = std::function<void(T&, CCmdUI&)>;

    CommandMap& On(unsigned id, void (T::*handler)(), void (T::*update)(CCmdUI*) = nullptr)
    {
        return OnRange(id, id, wrap(handler), wrap(update));
    }
    CommandMap& OnRange(unsigned first, unsigned last, Handler handler, Update update = {})
    {
        m_entries.push_back({first, last, std::move(handler), std::move(update)});
        return *this;
    }
    CommandMap& OnRange(unsigned first, unsigned last, void (T::*handler)(unsigned),
                        void (T::*update)(CCmdUI*) = nullptr)
    {
        Handler h;
        if (handler)
            h = [handler](T& t, unsigned id) { (t.*handler)(id); };
        return OnRange(first, last, std::move(h), wrap(update));
    }
    CommandMap& OnUpdate(unsigned id, void (T::*update)(CCmdUI*)) { return OnRange(id, id, Handler{}, wrap(update)); }

    bool Dispatch(T& target, unsigned id, CCmdUI* ui) const
    {
        for (const Entry& e : m_entries) {
            if (id < e.first || id > e.last)
                continue;
            if (ui) {
                if (e.update)
                    e.update(target, *ui);
                else if (e.handler)
                    ui->Enable(true);
                else
                    continue;
                return true;
            }
            if (!e.handler)
                continue;
            e.handler(target, id);
            return true;
        }
        return false;
    }

private:
    static Handler wrap(void (T::*handler)())
    {
        if (!handler)
            return {};
        return [handler](T& t, unsigned) { (t.*handler)(); };
    }
    static Update wrap(void (T::*update)(CCmdUI*))
    {
        if (!update)
            return {};
        return [update](T& t, CCmdUI& ui) { (t.*update)(&ui); };
    }

    struct Entry {
        unsigned first;
        unsigned last;
        Handler handler;
        Update update;
    };
    std::vector<Entry> m_entries;
};

// Where the router finds the active child frame: the main frame's MDI area
// (platform/ui) installs one.
class CActiveFrameSource {
public:
    virtual ~CActiveFrameSource() = default;
    virtual CFrameWnd* ActiveFrame() const = 0;
};

// The one router of the program. The main frame registers itself, the
// application registers itself; the active child frame and its active view are
// asked of the frame source at the moment of each command.
class CCommandRouter {
public:
    static CCommandRouter& Instance();

    void SetApplication(CCmdTarget* app) { m_app = app; }
    void SetMainFrame(CCmdTarget* frame) { m_mainFrame = frame; }
    CCmdTarget* GetMainFrame() const { return m_mainFrame; }
    // Installs the source (not owned); null: no child frame is ever active.
    void SetActiveFrameSource(CActiveFrameSource* source) { m_frames = source; }

    // The active child frame, its active view, or null.
    CFrameWnd* GetActiveFrame() const;
    CView* GetActiveView() const;

    // The chain a command walks, in order (null entries left out).
    QList<CCmdTarget*> Chain() const;

    // Carries out the command; false when no target handled it. An exception
    // thrown by the handler is reported (a user exception quietly) and stops
    // only this command.
    bool Execute(unsigned id);
    // Runs the command's enable rule. A command no target knows is disabled.
    void Update(CCmdUI& ui);
    // Hands a control notification along the chain; 0 when nobody answered.
    long Notify(unsigned controlId, int code, void* record);

    // Calls `fn` and reports any exception it throws, so no exception leaves
    // an event handler. Returns false when an exception was caught.
    static bool Guard(const std::function<void()>& fn);

private:
    CCommandRouter() = default;

    CCmdTarget* m_app = nullptr;
    CCmdTarget* m_mainFrame = nullptr;
    CActiveFrameSource* m_frames = nullptr;
};

// The text shown when a command fails with an unexpected error.
