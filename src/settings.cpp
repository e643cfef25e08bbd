#include "settings.h"

QStringList commands;

// The open settings object is deliberately not deleted here: it lives until the
// process ends, and its pending changes are written when the application quits.
Settings::~Settings() = default;

// The setters judge nothing: the code that builds the command lines decides
// what each answer means.
void Settings::readMachineChoices(int site, QString host, int dhcp, int nvid, int rp, int rpinf)
{
    m_site = site;
    m_host = host;
    m_dhcp = dhcp;
    m_nvid = nvid;
    m_rp = rp;
    m_rpinf = rpinf;
}

void Settings::readInstallChoices(int partition, int use, int journal, int boot)
{
    m_partition = partition;
    m_use = use;
    m_journal = journal;
    m_boot = boot;
}

void Settings::readAccountChoices(QString name, QString pass, int autolog, int vnc, QString vncp)
{
    m_name = name;
    m_pass = pass;
    m_autolog = autolog;
    m_vnc = vnc;
    m_vncp = vncp;
}
