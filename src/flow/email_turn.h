// What Continue Email Game's load hands to the e-mail exchange: GameFiles reads the turn's file,
// and at two points the exchange decides what happens next.  EmailGame is the one that answers.
#pragma once

#include <string>

namespace stonemark {

struct TextBoardHeader;

class EmailTurnReceiver {
  public:
    // A finished game file: asks whether to replay it; true for Yes.
    virtual bool AskReplayFinishedGame(const std::string& playersLine) = 0;
    // An unfinished file with an address line, rebuilt as a position with SideToMove set: the
    // exchange takes over the names, the addresses and the flag's question.
    virtual void ContinueAfterAddresses(const TextBoardHeader& header) = 0;

  protected:
    ~EmailTurnReceiver() = default;
};

}  // namespace stonemark
