/*
 * Shares maxLoading turns among every picture slot through one shared record of turns taken, their
 * holders and the waiters in asking order. setWanted takes a free turn or joins the queue.
 * release, reached through finish, unwanting or destruction, passes freed turns to the first
 * waiters. A turn past its deadline is reclaimed only when another slot asks.
 */
#include "shared/html/HtmlPictureSlot.h"

#include <QList>

namespace morvane {

namespace {

// Every picture of every HTML text shares the turns: one UI thread.
struct Turns
{
    int loading = 0;
    QList<HtmlPictureSlot *> holding;
    QList<HtmlPictureSlot *> waiting;
};

Turns &turns()
{
    static Turns all;
    return all;
}

} // namespace

HtmlPictureSlot::~HtmlPictureSlot()
{
    // Leaving the queue first keeps a destroyed slot from being granted later.
    turns().waiting.removeOne(this);
    release();
}

void HtmlPictureSlot::setWanted(bool wanted)
{
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    emit wantedChanged();
    if (wanted) {
        // Loops over a copy because release removes slots from holding.
        for (HtmlPictureSlot *slot : QList(turns().holding)) {
            if (slot->m_turnEnds.hasExpired())
                slot->release();
        }
        if (turns().loading < maxLoading)
            grant();
        else
            turns().waiting.append(this);
    } else {
        turns().waiting.removeOne(this);
        release();
        if (m_granted) {
            m_granted = false;
            emit grantedChanged();
        }
    }
}

void HtmlPictureSlot::finish()
{
    release();
}

void HtmlPictureSlot::grant()
{
    ++turns().loading;
    m_holdsTurn = true;
    turns().holding.append(this);
    m_turnEnds.setRemainingTime(turnTimeoutMs);
    m_granted = true;
    emit grantedChanged();
}

void HtmlPictureSlot::release()
{
    // A repeated release, such as finish and then destruction, frees one turn only.
    if (!m_holdsTurn)
        return;
    m_holdsTurn = false;
    turns().holding.removeOne(this);
    --turns().loading;
    while (turns().loading < maxLoading && !turns().waiting.isEmpty())
        turns().waiting.takeFirst()->grant();
}

} // namespace morvane
