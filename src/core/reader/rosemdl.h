// The Rose model reader: reads a .mdl petal file into the document model. It decodes the
// file, scans it into a petal tree, reads the controlled units the model names into trees of
// their own, hands every known record to its parser (a unit's records where the model names
// the unit) and then completes the references that were still open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "platform/texthash.h"
#include "reader/idocument.h"
#include "reader/rosemdldata.h"

namespace talmo {

class IProgressView;
class IRoseData;

class RoseMdl : public IDocument {
public:
    // Results of load besides the parsers' codes 1 to 4 (IRoseData::Result).
    enum LoadResult {
        FileNotRead = -1,
        Loaded = 0,
        // The file nests deeper than PetalScanner::maxNesting; what came before was read.
        NestingTooDeep = 5,
        // The file (or a unit) ends inside an open object or list, as a file cut short does;
        // what came before was read.
        Unfinished = 6,
    };

    // Creates the progress a load reports to; the default keeps no window.
    using ProgressFactory = std::function<std::unique_ptr<IProgressView>()>;

    explicit RoseMdl(StringList& strings);
    ~RoseMdl() override;

    // Reads the file path + name (name may be null). Returns FileNotRead when it cannot be
    // read (missing, a directory, unreadable); otherwise 0 or the first problem in file
    // order: a parser's code (the record is skipped and reading goes on), NestingTooDeep or
    // Unfinished.
    int load(const char* name, const char* path) override;
    // Drops the parsers and the document.
    void clear() override;

    void setProgressFactory(ProgressFactory factory) { m_progressFactory = std::move(factory); }
    // A progress that the caller owns and keeps past the load, used in place of the factory's.
    void setProgressView(IProgressView* view) { m_progressView = view; }

    // What the last load found.
    std::size_t itemCount() const { return m_itemCount; }
    int charSet() const { return m_charSet; }
    // The file starts with a petal header record ("object Petal").
    bool hasPetalHeader() const { return m_hasPetalHeader; }
    // The kind of the file's first object ("Petal", "Design", "Class"), or empty when the file
    // starts with no object.
    const std::string& firstObjectKind() const { return m_firstObjectKind; }
    // The controlled units the last load read, and the file names (as the files write them)
    // of those it could not find or read, which were skipped.
    std::size_t unitsRead() const { return m_unitsRead; }
    const std::vector<std::string>& missingUnits() const { return m_missingUnits; }

    // The parser bound to a record keyword ("object Class"), or null.
    IRoseData* parserFor(std::string_view keyword) const;

private:
    // A unit read for a stub: its record in the unit's own tree and the number of its file.
    struct Unit {
        const RoseMdlNode* record = nullptr;
        long file = 0;
    };

    // Which walk over the records a parser reads in: the classifiers first, the views after.
    enum Pass { Classifiers, Views };
    struct Binding {
        IRoseData* parser;
        Pass pass;
    };

    void bind(std::string_view keyword, std::unique_ptr<IRoseData> parser, Pass pass);
    void readUnits(const std::filesystem::path& modelPath, IProgressView* progress, std::uint64_t modelSize);
    int walk();
    void resolve(IProgressView* progress);

    std::vector<std::unique_ptr<IRoseData>> m_parsers;
    absl::flat_hash_map<std::string_view, Binding, platform::TextHash, platform::TextEqual> m_keywords;
    RoseMdlData m_petal; // the model's tree, while its records are read
    ProgressFactory m_progressFactory;
    IProgressView* m_progressView = nullptr;
    // The units' trees, dropped once their records are read; the unit each stub names.
    std::vector<std::unique_ptr<RoseMdlData>> m_unitTrees;
    std::unordered_map<const RoseMdlNode*, Unit> m_unitOfStub;
    std::size_t m_unitsRead = 0;
    std::vector<std::string> m_missingUnits;
    std::size_t m_itemCount = 0;
    int m_charSet = 0;
    bool m_hasPetalHeader = false;
    std::string m_firstObjectKind;
    bool m_tooDeep = false; // the model or a unit nests deeper than the scanner reads
    bool m_unfinished = false; // the model or a unit ends inside an open object or list
};

} // namespace talmo
