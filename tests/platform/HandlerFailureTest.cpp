// A handler that lets an exception out (a failed allocation: the handlers
// build strings and vectors) must not unwind through the system's frames
// beneath the window procedure. The framework ends that message as failed
// and the dialog goes on: it still answers, paints, and ends from the
// keyboard. Without the framework's catch the exception either stops the
// process or reaches DoModal's caller; both fail this test.
#include <gtest/gtest.h>

#include "DialogSteps.h"
#include "FrameworkTestIds.h"
#include "UserInput.h"
#include "platform/Framework.h"

#include <new>

namespace
{

enum class Throws {
    InInitDialog,
    InCommand,
    InPaintBeforePainting,
};

// A paint that is never validated comes back at once; past this many the
// handler paints after all, so the fault shows as a count, not as a hang.
constexpr int kPaintsBeforeGivingUp = 100;

class ThrowingDialog : public CDialog
{
public:
    explicit ThrowingDialog(Throws where) : CDialog(IDD_TEST), m_where(where) {}

    int m_nThrows = 0;
    int m_nPaints = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (m_where == Throws::InInitDialog)
            Throw();
        return TRUE;
    }

private:
    void OnOther()
    {
        if (m_where == Throws::InCommand)
            Throw();
    }

    void OnPaint()
    {
        ++m_nPaints;
        if (m_where == Throws::InPaintBeforePainting && m_nPaints < kPaintsBeforeGivingUp)
            Throw();
        CPaintDC dc(this);
    }

    void Throw()
    {
        ++m_nThrows;
        throw std::bad_alloc();
    }

    Throws m_where;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingDialog, CDialog)
    ON_BN_CLICKED(IDC_OTHER, &ThrowingDialog::OnOther)
    ON_WM_PAINT(&ThrowingDialog::OnPaint)
END_MESSAGE_MAP()

} // namespace

TEST(HandlerFailure, AHandlerThatThrowsBadAllocEndsItsMessageAndTheDialogStillEnds)
{
    const struct
    {
        const char* pszCase;
        Throws where;
    } cases[] = {
        {"OnInitDialog throws", Throws::InInitDialog},
        {"a command handler throws", Throws::InCommand},
        {"a paint handler throws before it paints", Throws::InPaintBeforePainting},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        ThrowingDialog dialog(c.where);
        bool bFocusOnAControl = false;
        int nPaintsBefore = 0;
        DialogSteps steps;
        steps.Until([&] { return FindShownDialog(nullptr) == dialog.m_hWnd && dialog.m_hWnd != nullptr; })
            .Then([&] {
                nPaintsBefore = dialog.m_nPaints;
                if (c.where == Throws::InCommand)
                    PostClick(dialog.m_hWnd, IDC_OTHER);
                ::InvalidateRect(dialog.m_hWnd, nullptr, TRUE);
            })
            // The focus lands once the system has activated the dialog, which
            // under load may come after it is shown; the watchdog bounds the wait.
            .Until([&] {
                const HWND hFocus = ::GetFocus();
                bFocusOnAControl = hFocus != nullptr && ::IsChild(dialog.m_hWnd, hFocus);
                return bFocusOnAControl;
            })
            // Escape from the focused control, as a user would end it.
            .Then([&] { PostKey(::GetFocus(), VK_ESCAPE); })
            .Otherwise([] { EndAllDialogs(-7); });

        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Steps unfinished and no control focused: the focus wait never ended.
        EXPECT_TRUE(steps.Finished()) << (bFocusOnAControl ? "" : "no control of the dialog ever had the focus");
        EXPECT_GE(dialog.m_nThrows, 1) << "the handler never threw";
        // The paint after the invalidation came, and no paint came back for ever.
        EXPECT_GT(dialog.m_nPaints, nPaintsBefore);
        EXPECT_LT(dialog.m_nPaints, 10) << "paints";
    }
}
