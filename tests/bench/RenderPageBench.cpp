// What one wheel step of the hex view costs, beside the floor it cannot
// beat: one bare SetDlgItemTextA of the same page text into the same
// control. Runs a real HexViewDialog in this process.
//
// A step is the wheel message sent to the dialog: the message map,
// OnMouseWheel, RenderPage (FormatHexPage and the control's new text) and
// the default processing. Before each bare set the control gets back the
// text it had before the step, so that both change the same text to the
// same text. Under Wine the static control draws its new text inside the
// set, so both figures hold that drawing; whatever the system draws, it
// draws alike for both. A second run with the window hidden, where the
// control draws nothing, shows what a step costs beyond the text itself;
// it has the same goal.
//
// Usage: render_page_bench [STEPS]   (default 2000)
#include "BenchTiming.h"
#include "DialogSteps.h"
#include "ShownHexPage.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "hexview/HexPage.h"
#include "ui/HexViewDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Both with the window shown and hidden: the framework's routing of a
// message is to cost next to nothing beside the text it sets.
constexpr double kGoalRatio = 1.05;
// Steps that warm the caches and the control's text buffer, not counted.
constexpr int kWarmUpSteps = 100;
constexpr uint32_t kBlockSize = 1u << 20;
// The wheel turned toward the user: one line on.
constexpr short kWheelOn = -WHEEL_DELTA;

struct Figures
{
    std::vector<double> stepUs;
    std::vector<double> bareUs;
    std::string failure;
};

void Measure(HexViewDialog& view, const Bytes& block, int nSteps, Figures& figures)
{
    const HWND hText = view.GetDlgItem(IDC_HEXTEXT);
    RECT rect{};
    ::GetWindowRect(view.m_hWnd, &rect);
    const WPARAM wParam = MAKEWPARAM(0, static_cast<WORD>(kWheelOn));
    const LPARAM lParam = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const uint32_t nStart = view.m_nOffset;
    std::string before = *ShownHexPage(block.data(), kBlockSize, nStart);
    for (int step = 0; step < kWarmUpSteps + nSteps; ++step)
    {
        const Stopwatch stepClock;
        ::SendMessageA(view.m_hWnd, WM_MOUSEWHEEL, wParam, lParam);
        const double stepMs = stepClock.Milliseconds();

        const uint32_t nExpected = nStart + static_cast<uint32_t>(step + 1) * kHexLineBytes;
        const std::string page = *ShownHexPage(block.data(), kBlockSize, view.m_nOffset);
        if (view.m_nOffset != nExpected || WindowText(hText) != page)
        {
            figures.failure = "step " + std::to_string(step) + ": offset " + std::to_string(view.m_nOffset) +
                              ", expected " + std::to_string(nExpected) + ", or the page shown is not the page at it";
            return;
        }

        ::SetDlgItemTextA(view.m_hWnd, IDC_HEXTEXT, before.c_str());
        const Stopwatch bareClock;
        ::SetDlgItemTextA(view.m_hWnd, IDC_HEXTEXT, page.c_str());
        const double bareMs = bareClock.Milliseconds();

        if (step >= kWarmUpSteps)
        {
            figures.stepUs.push_back(stepMs * 1000);
            figures.bareUs.push_back(bareMs * 1000);
        }
        before = page;
    }
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv)
{
    const int nSteps = argc > 1 ? std::atoi(argv[1]) : 2000;
    const uint32_t nMaxSteps = (kBlockSize / kHexLineBytes - kHexPageLines) / 2 - kWarmUpSteps;
    if (nSteps <= 0 || static_cast<uint32_t>(nSteps) > nMaxSteps)
    {
        std::printf("render_page_bench: STEPS must be 1 to %u\n", nMaxSteps);
        return 2;
    }
    const Bytes block = PatternBytes(kBlockSize);
    HexViewDialog view;
    view.m_pData = block.data();
    view.m_nSize = kBlockSize;
    Figures figures;
    Figures hidden;
    {
        DialogSteps steps(120000);
        steps.Until([&] { return ::IsWindowVisible(view.m_hWnd) != FALSE; })
            .Then([&] { Measure(view, block, nSteps, figures); })
            .Then([&] {
                if (figures.failure.empty())
                {
                    ::ShowWindow(view.m_hWnd, SW_HIDE);
                    Measure(view, block, nSteps, hidden);
                }
            })
            .Then([&] { view.EndDialog(IDCANCEL); });
        view.DoModal();
        if (!steps.Finished())
        {
            std::printf("render_page_bench: the hex view did not run its steps in time\n");
            return 1;
        }
    }
    for (const Figures* pFigures : {&figures, &hidden})
    {
        if (!pFigures->failure.empty())
        {
            std::printf("render_page_bench: %s\n", pFigures->failure.c_str());
            return 1;
        }
    }

    std::printf(
        "render_page_bench: one wheel step of the hex view (RenderPage: page text and control\n"
        "update) beside its floor, a bare SetDlgItemTextA of the same page text, %d steps, microseconds, on %s\n",
        nSteps, SystemName().c_str());
    std::printf("%-26s %10s %10s\n", "", "median", "90th");
    std::printf("%-26s %10.2f %10.2f\n", "wheel step", Median(figures.stepUs), Percentile(figures.stepUs, 0.9));
    std::printf("%-26s %10.2f %10.2f\n", "bare SetDlgItemTextA", Median(figures.bareUs),
                Percentile(figures.bareUs, 0.9));
    const double ratio = Median(figures.stepUs) / Median(figures.bareUs);
    std::printf("ratio wheel step / bare: %.3f; goal: at most %.2f -- %s\n", ratio, kGoalRatio,
                ratio <= kGoalRatio ? "met" : "NOT met");
    const double hiddenRatio = Median(hidden.stepUs) / Median(hidden.bareUs);
    std::printf("window hidden, nothing drawn: wheel step %.2f, bare %.2f, ratio %.3f; goal: at most %.2f -- %s\n",
                Median(hidden.stepUs), Median(hidden.bareUs), hiddenRatio, kGoalRatio,
                hiddenRatio <= kGoalRatio ? "met" : "NOT met");
    std::printf("(a figure short of its goal is printed, not an error)\n");
    return 0;
}
