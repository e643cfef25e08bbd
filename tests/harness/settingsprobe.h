/*
 * Gives tests a view of what a Settings object holds. members() puts every member under its own
 * name into one QVariantMap, so a single QCOMPARE checks a whole back-end state and a failure
 * names the member that differs. The small accessors return one member each, or run buildCommands
 * directly.
 */
#ifndef PONTREL_SETTINGSPROBE_H
#define PONTREL_SETTINGSPROBE_H

#include "settings.h"

#include <QVariantMap>

// What the back end holds, by member name, for tests to compare.
struct SettingsProbe
{
    static QVariantMap members(const Settings &s)
    {
        // The QSettings pointer goes in as a void pointer, so two maps match only when they point
        // at the same object, not when two files hold the same values.
        return {
            {"m_settings", QVariant::fromValue<void *>(s.m_settings)},
            {"m_settingsFile", s.m_settingsFile},
            {"m_textColor", s.m_textColor},
            {"m_site", s.m_site},
            {"m_host", s.m_host},
            {"m_dhcp", s.m_dhcp},
            {"m_nvid", s.m_nvid},
            {"m_rp", s.m_rp},
            {"m_rpinf", s.m_rpinf},
            {"m_partition", s.m_partition},
            {"m_use", s.m_use},
            {"m_journal", s.m_journal},
            {"m_boot", s.m_boot},
            {"m_name", s.m_name},
            {"m_pass", s.m_pass},
            {"m_autolog", s.m_autolog},
            {"m_vnc", s.m_vnc},
            {"m_vncp", s.m_vncp},
            {"m_kickstart", s.m_kickstart},
        };
    }

    static QSettings *openFile(const Settings &s) { return s.m_settings; }
    static QString settingsFile(const Settings &s) { return s.m_settingsFile; }
    static QString kickstart(const Settings &s) { return s.m_kickstart; }
    // buildCommands is called on a non-const object, so this accessor takes Settings by non-const
    // reference.
    static QStringList buildCommands(Settings &s) { return s.buildCommands(); }
};

#endif
