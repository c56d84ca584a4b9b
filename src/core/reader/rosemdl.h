// The Rose model reader: reads a .mdl petal file into the document model. It decodes the
// file, scans it into a petal tree, hands every known record to its parser and then
// completes the references that were still open.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    };

    // Creates the progress a load reports to; the default keeps no window.
    using ProgressFactory = std::function<std::unique_ptr<IProgressView>()>;

    explicit RoseMdl(StringList& strings);
    ~RoseMdl() override;

    // Reads the file path + name (name may be null). Returns FileNotRead when it cannot be
    // read (missing, a directory, unreadable); otherwise 0 or the first problem in file
    // order: a parser's code (the record is skipped and reading goes on), or NestingTooDeep.
    int load(const char* name, const char* path) override;
    // Drops the parsers, the petal tree and the document.
    void clear() override;

    void setProgressFactory(ProgressFactory factory) { m_progressFactory = std::move(factory); }

    // What the last load found.
    std::size_t itemCount() const { return m_itemCount; }
    int charSet() const { return m_charSet; }
    // The file starts with a petal header record ("object Petal").
    bool hasPetalHeader() const { return m_hasPetalHeader; }
    const RoseMdlData& petal() const { return m_petal; }

    // The parser bound to a record keyword ("object Class"), or null.
    IRoseData* parserFor(std::string_view keyword) const;

private:
    void bind(std::string_view keyword, std::unique_ptr<IRoseData> parser);
    int walk();
    void resolve(IProgressView* progress);

    std::vector<std::unique_ptr<IRoseData>> m_parsers;
    std::unordered_map<std::string_view, IRoseData*> m_keywords;
    RoseMdlData m_petal;
    ProgressFactory m_progressFactory;
    std::size_t m_itemCount = 0;
    int m_charSet = 0;
    bool m_hasPetalHeader = false;
};

} // namespace talmo
