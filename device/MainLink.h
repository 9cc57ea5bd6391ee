#pragma once

class ILinkSession;
class IPortSearch;
class IPROTOCOL;
class ISerialPort;

// The parts of the main link that the connect flows drive: its port, the
// protocol exchanging on it, the session the device proxy keeps on it, and
// the searcher that finds the unit's port. The top layer hands it down; all
// live until the process ends.
struct MainLink {
    ISerialPort *port = nullptr;
    IPROTOCOL *protocol = nullptr;
    ILinkSession *session = nullptr;
    IPortSearch *searcher = nullptr;
};
