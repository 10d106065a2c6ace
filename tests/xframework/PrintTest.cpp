// Printing a screen's controls: PDF files whose page count follows the rows,
// with the caption and headings again on every page, a chart on a page of its
// own, nothing for hidden controls, and a refusal the screen hears of.
#include "xframework/CPrintJob.h"
#include "xframework/CXClient.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXTreeView.h"

#include "platform/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// Keeps the codes handed to OnPrintError in order, so a test can check that a refusal reached the
// screen, how often, and with which number.
class PrintScreen : public CXClient {
public:
    PrintScreen() { SetClientRect(0, 0, 400, 300); }
    void OnPrintError(int nCode) override { errors.push_back(nCode); }
    std::vector<int> errors;
};

constexpr uint32_t kList = 50, kTree = 60, kGraph = 70, kPlain = 80;
// FillList parts its row texts with one tab to match these two columns. The end row closes the
// table, as SetUpColumns is given no count.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 120, .nTextMargin = 2, .wHeaderID = 901, .bySortType = LISTSORT_TEXT},
    {.nLeft = 120, .nRight = 200, .nTextMargin = 2, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = 902,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};

// At namespace scope because the folder hook is a lambda without captures and can reach nothing
// inside a fixture object.
fs::path s_folder;

struct PdfFile {
    std::string bytes;
    // The page count of the document's page tree.
    int Pages() const
    {
        std::smatch match;
        // Excluding '>' keeps the match inside one dictionary, so the count found belongs to the
        // page tree and not to a later object. Without a match the result is -1, which no expected
        // page count equals.
        const std::regex count(R"(/Type /Pages[^>]*?/Count (\d+))");
        return std::regex_search(bytes, match, count) ? std::stoi(match[1]) : -1;
    }
};

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/brellox-print-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // This subfolder is named but not created here, so a successful print has to create it;
        // the space in its name is exercised along the way.
        s_folder = fs::path(pattern) / "Printed pages";
        g_pfnPrintFolder = [] { return s_folder.string(); };
        g_pfnPrinted = [](const char* pszPath) { s_printed.push_back(pszPath); };
        // The list is static and would otherwise still hold the paths of the test before.
        s_printed.clear();
        m_pFont.reset(plat::Font::create(14, 400, "Arial"));
        m_screen.m_pBackground = new CXSurface;
        ASSERT_NE(m_screen.m_pBackground->Create(400, 300, false, false), nullptr);
        m_screen.OnInitDialog();
        // static_cast checks nothing at run time, so the control kind passed to AddControl and the
        // class cast to must be changed together, here and for the three controls below.
        m_pList = static_cast<CXListBox*>(m_screen.AddControl(XCONTROL_LISTBOX, 20, 40, 220, 200, kList, nullptr));
        m_pList->SetUp(16, 0, m_pFont.get(), 0, true, nullptr, true, nullptr, false, 1, false, false, false);
        m_pList->SetUpColumns(20, 40, 220, 200, kColumns, false, false, 80, false);
        m_pTree = static_cast<CXTreeView*>(m_screen.AddControl(XCONTROL_TREEVIEW, 230, 40, 390, 200, kTree, nullptr));
        m_pTree->SetUp(16, 2, m_pFont.get(), 0, 1, nullptr, 0, 0, nullptr);
        m_pGraph = static_cast<CXGraph*>(m_screen.AddControl(XCONTROL_GRAPH, 20, 210, 220, 290, kGraph, nullptr));
        m_pGraph->SetUp(GRAPH_LEFT_AUTOMATIC, 0xFFFFFF, 0xFFFFFF, 20.0, 0, 0);
        m_pGraph->SetXAxis(4, 1, 1, 4);
        m_pGraph->SetUpLine(0, 0, 2, 0x0000FF, GRAPH_BARS, true, false, 20.0, 0);
        m_pGraph->SetUpLine(0, 1, 2, 0xFFFFFF, GRAPH_BARS, true, false, 20.0, 0);
        m_pGraph->SetUpLine(0, 2, 2, 0x00FF00, GRAPH_LINE, true, false, 20.0, 0);
        // Gives each of the three lines four points; the first round adds 3000, 2100 and 2700.
        for (double d : {3.0, 9.0, 5.0, 7.0}) {
            m_pGraph->AddValue(0, d * 1000);
            m_pGraph->AddValue(1, d * 700);
            m_pGraph->AddValue(2, d * 900);
        }
        m_pPlain = static_cast<CXListBox*>(m_screen.AddControl(XCONTROL_LISTBOX, 240, 210, 390, 290, kPlain, nullptr));
        m_pPlain->SetUp(16, 0, m_pFont.get(), 0, true, nullptr, false, nullptr, false, 1, false, false, false);
        m_pPlain->AppendRow("A plain text list runs on, word after word, within its frame.", 0xFFFFFF, nullptr, 0);
        // Printing skips hidden controls, so all four are shown here;
        // HiddenOrMissingControlsPrintNothing hides them again.
        for (CXControl* pControl : {static_cast<CXControl*>(m_pList), static_cast<CXControl*>(m_pTree),
                                    static_cast<CXControl*>(m_pGraph), static_cast<CXControl*>(m_pPlain)})
            pControl->Show(true, false);
    }
    void TearDown() override
    {
        m_screen.OnDestroy();
        // The hooks are globals that outlive the fixture. The last two are set by single tests
        // only, and clearing them here keeps their words out of the next test's pages.
        g_pfnPrintFolder = nullptr;
        g_pfnPrinted = nullptr;
        g_pfnPrintPageText = nullptr;
        g_pfnControlCaptionText = nullptr;
        // With an error code, remove_all reports a failure instead of throwing out of TearDown.
        // The parent folder is removed, which takes the whole temporary directory with it. Setting
        // the environment variable keeps the PDFs for viewing.
        std::error_code ec;
        if (!std::getenv("BRELLOX_KEEP_TEST_FOLDER"))
            fs::remove_all(s_folder.parent_path(), ec);
    }
    // Appends to the rows already there; row 3 reads "Player 3", a tab, "3000".
    void FillList(int nRows)
    {
        for (int i = 0; i < nRows; ++i)
            m_pList->AppendRow(("Player " + std::to_string(i) + "\t" + std::to_string(1000 * i)).c_str(), 0xFFFFFF,
                               nullptr, 0);
    }
    PdfFile LastPrinted() const
    {
        // ASSERT macros need a void function, so the empty case is recorded with EXPECT and then
        // left by hand. The empty file returned has a page count of -1.
        EXPECT_FALSE(s_printed.empty());
        if (s_printed.empty())
            return {};
        std::ifstream in(s_printed.back(), std::ios::binary);
        return {std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    }

    // Static so that the printed hook, a lambda without captures, can add to it.
    static std::vector<std::string> s_printed;
    std::unique_ptr<plat::Font> m_pFont;
    PrintScreen m_screen;
    CXListBox* m_pList = nullptr;
    CXTreeView* m_pTree = nullptr;
    CXGraph* m_pGraph = nullptr;
    CXListBox* m_pPlain = nullptr;
};
std::vector<std::string> Printing::s_printed;

TEST_F(Printing, AListPrintsAsManyPagesAsItsRowsAndHeadingsTake)
{
    // Asked of the print job, so the table follows a change of page size. At 58 lines the cases
    // are 1, 56, 58 and 174 rows.
    const int nPerPage = CPrintJob::LinesPerPage();
    // Rows, pages: a full page of rows spills onto a second one because the
    // caption and the headings take two lines of every page.
    const std::pair<int, int> cases[] = {{1, 1}, {nPerPage - 2, 1}, {nPerPage, 2}, {3 * nPerPage, 4}};
    int nDone = 0;
    for (const auto& [nRows, nPages] : cases) {
        // FillList appends, so without this the rows of the earlier cases would add to the count.
        m_pList->ResetContent();
        FillList(nRows);
        ASSERT_TRUE(m_screen.PrintControl(kList)) << nRows;
        // One more path per round shows that a print writes and reports exactly one file.
        ASSERT_EQ(s_printed.size(), static_cast<size_t>(++nDone));
        const PdfFile pdf = LastPrinted();
        // rfind from position 0 can match at the very start only, which makes this a prefix test.
        EXPECT_EQ(pdf.bytes.rfind("%PDF-", 0), 0u) << nRows;
        EXPECT_NE(pdf.bytes.find("%%EOF"), std::string::npos) << nRows;
        EXPECT_EQ(pdf.Pages(), nPages) << nRows << " rows";
        EXPECT_EQ(fs::path(s_printed.back()).parent_path(), s_folder);
    }
}

TEST_F(Printing, OnlyACaptionedListHasACaptionLineAndEveryFooterNamesItsPageOfTheCount)
{
    // A list one row short of a page: its headings alone leave it on one
    // page; a caption line too pushes it onto a second. The footer's words
    // are asked for each page with the count the document has.
    static std::vector<std::pair<int, int>> s_footers;
    g_pfnPrintPageText = [](int nPage, int nPageCount) {
        s_footers.emplace_back(nPage, nPageCount);
        return std::string("Seite ") + std::to_string(nPage) + " von " + std::to_string(nPageCount);
    };
    const int nPerPage = CPrintJob::LinesPerPage();
    // At 58 lines a page the list has 57 rows. With the headings that is 58 lines and one page;
    // "Squad" makes it 59 and two pages. A null and an empty caption both count as none.
    const struct {
        const char* pszCaption;
        int nPages;
    } cases[] = {{nullptr, 1}, {"", 1}, {"Squad", 2}};
    // Static, so the hook set once below reads whatever caption the loop has put here for the
    // current round.
    static const char* s_pszCaption = nullptr;
    g_pfnControlCaptionText = [](uint32_t dwID) { return dwID == kList ? s_pszCaption : nullptr; };
    FillList(nPerPage - 1);
    for (const auto& c : cases) {
        s_pszCaption = c.pszCaption;
        s_footers.clear();
        ASSERT_TRUE(m_screen.PrintControl(kList));
        const std::string caption = c.pszCaption ? c.pszCaption : "none";
        EXPECT_EQ(LastPrinted().Pages(), c.nPages) << caption;
        std::vector<std::pair<int, int>> expected;
        // For two pages this is (1, 2), (2, 2): the total has to be known before the first footer
        // is asked for, and no page may be asked for twice.
        for (int nPage = 1; nPage <= c.nPages; ++nPage)
            expected.emplace_back(nPage, c.nPages);
        EXPECT_EQ(s_footers, expected) << caption;
    }
}

TEST_F(Printing, AllControlsShareOnePageCountAndAChartTakesItsOwnPage)
{
    FillList(30);
    const int a = m_pTree->AddItem(-1, 0xFFFFFF, nullptr, "%s", "Finance");
    for (int i = 0; i < 20; ++i)
        m_pTree->AddItem(a, 0xFFFFFF, nullptr, "Month %d\t%d", i, i * 100);
    ASSERT_TRUE(m_screen.PrintAllControls());
    // 32 + 23 + 3 lines fit on one page at 58 lines; the chart takes a second.
    const int nPerPage = CPrintJob::LinesPerPage();
    // Adding nPerPage - 1 before dividing rounds up: (58 + 57) / 58 = 1, and the chart's page
    // makes 2.
    const int nExpected = (32 + 23 + 3 + nPerPage - 1) / nPerPage + 1;
    EXPECT_EQ(LastPrinted().Pages(), nExpected);

    ASSERT_TRUE(m_screen.PrintControl(kGraph));
    EXPECT_EQ(LastPrinted().Pages(), 1);
    ASSERT_TRUE(m_screen.PrintControl(kTree));
    EXPECT_EQ(LastPrinted().Pages(), 1);
    EXPECT_TRUE(m_screen.errors.empty());
}

TEST_F(Printing, HiddenOrMissingControlsPrintNothing)
{
    FillList(5);
    m_pList->Show(false, false);
    EXPECT_FALSE(m_screen.PrintControl(kList));
    // No control has this id; the result is the same false as for a hidden one.
    EXPECT_FALSE(m_screen.PrintControl(12345));
    for (CXControl* pControl : {static_cast<CXControl*>(m_pTree), static_cast<CXControl*>(m_pGraph),
                                static_cast<CXControl*>(m_pPlain)})
        pControl->Show(false, false);
    EXPECT_FALSE(m_screen.PrintAllControls());
    EXPECT_TRUE(s_printed.empty());
    // The folder may exist or not, but it must hold no file.
    EXPECT_FALSE(fs::exists(s_folder) && !fs::is_empty(s_folder));
}

TEST_F(Printing, AFolderThatCannotBeWrittenIsReportedToTheScreen)
{
    FillList(5);
    fs::create_directories(s_folder.parent_path());
    // A plain file on the folder's path blocks it whatever rights the test runs with. The
    // temporary stream closes at the end of the statement, so the file is complete before printing
    // starts.
    std::ofstream(s_folder) << "a file where the folder should be";
    EXPECT_FALSE(m_screen.PrintControl(kList));
    ASSERT_EQ(m_screen.errors.size(), 1u);
    EXPECT_EQ(m_screen.errors[0], -1);
    // The printed hook must stay silent after a failure; the screen hears through OnPrintError
    // instead.
    EXPECT_TRUE(s_printed.empty());
}

}  // namespace
