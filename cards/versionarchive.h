#pragma once
// The archive every document and every stream of card data goes through. Besides
// the plain archive it carries what nested records need to know:
//  - the format version of the data (records read the fields that exist in it);
//  - the document that owns the data, when a document reads or writes it;
//  - whether the data is the program's own clipboard format, where card
//    statistics are kept whole instead of in the 16-bit file form.
// A record handed a plain CArchive behaves as for the current version, without
// an owner, in the file form.
#include "platform/archive.h"

#include <QSet>
#include <QString>
#include <cstddef>

class CKadroDoc;

// What card records need to know of the document that owns them. The deck
// document implements it; a record finds it through the archive.
class CardOwner {
public:
    // The path the document was last saved under, as read from its file; empty
    // when it does not know one.
    virtual QString GetSavedPath() const = 0;
    // The path the document has now (where it was opened from).
    virtual QString GetCurrentPath() const = 0;

protected:
    ~CardOwner() = default;
};

class CVersionArchive : public CArchive {
public:
    static constexpr int kCurrentVersion = 24;

    CVersionArchive(CFile* file, unsigned mode, int bufferSize = 4096, void* buffer = nullptr)
        : CArchive(file, mode, bufferSize, buffer) {}

    // Format version of the data; kCurrentVersion until a reader sets the one
    // it found at the head of a file.
    int m_nVersion = kCurrentVersion;

    // The owning document, or null, and what card records need of it. A
    // document that owns card records derives from both CKadroDoc and CardOwner
    // and sets itself with SetOwner(this).
    void SetOwner(CKadroDoc* doc, const CardOwner* cardOwner)
    {
        m_pOwner = doc;
        m_pCardOwner = cardOwner;
    }
    template <class Doc>
    void SetOwner(Doc* doc)
    {
        SetOwner(doc, doc);
    }
    void SetOwner(std::nullptr_t) { SetOwner(nullptr, nullptr); }
    CKadroDoc* GetOwner() const { return m_pOwner; }
    const CardOwner* GetCardOwner() const { return m_pCardOwner; }

    // Set while the archive reads or writes the own clipboard format.
    bool m_bOwnClipboard = false;

    // The values of any archive: those of a versioned archive, else the defaults.
    // The archive as a versioned archive; an archive error when it is another kind.
    static CVersionArchive& Require(CArchive& ar);
    static int VersionOf(const CArchive& ar);
    static const CardOwner* CardOwnerOf(const CArchive& ar);
    static bool IsOwnClipboard(const CArchive& ar);

    // Records that take ownership of objects read in tagged form claim them here,
    // so a damaged stream cannot hand one object to two owners. Returns false
    // when the object was claimed before.
    bool ClaimObject(const CObject* object);

private:
    CKadroDoc* m_pOwner = nullptr;
    const CardOwner* m_pCardOwner = nullptr;
    QSet<const CObject*> m_claimed;
};

// Writes a list's element count, which has 16 bits: a longer list cannot be
// written (the archive exception).
void WriteCount16(CArchive& ar, qsizetype count);
