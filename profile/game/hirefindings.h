#pragma once
// The item slots judged by what hiring does with them (hiring.h): every item
// or copy the game loses, guns that arrive without ammunition, money whose
// amount is spoilt, a stack that runs past its status bytes, and the first
// hire's letter finding no room. Items the game merely moves are no finding.
#include "gamecheck.h"
#include "hiring.h"

namespace imp {

// Appends the findings of `hiring` (the simulation of `image`), slot by slot.
void appendHireFindings(const ImpBuf& image, const Hiring& hiring, QList<GameFinding>& out);

// Why the game loses it, as the rest of a sentence ("из слота создаётся не
// больше 8").
QString hireLossReason(const HireLoss& loss);

} // namespace imp
