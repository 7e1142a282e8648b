#pragma once
// Text forms of port settings, as the setup dialog shows them and the settings
// store writes them. Reading compares without regard to letter case; a text
// that is not in the list gives the kind's fall-back value.

#include <QString>
#include <QStringList>

#include "platform/com_port_types.h"

QString Port_Setting_Text(TBaudRate value);
QString Port_Setting_Text(TStopBits value);
QString Port_Setting_Text(TDataBits value);
QString Port_Setting_Text(TParityBits value);
QString Port_Setting_Text(TFlowControl value);
QString Port_Setting_Text(TDTRFlowControl value);
QString Port_Setting_Text(TRTSFlowControl value);
// "Yes" / "No".
QString Port_Setting_Text(bool value);
// Codes 33..127 as the character itself, others as "#" and the decimal code.
QString Port_Setting_Text(unsigned char value);

// Port_Setting_Value<TBaudRate>("19200") and so on for every kind above.
template <typename T>
T Port_Setting_Value(const QString& text);

template <> TBaudRate Port_Setting_Value<TBaudRate>(const QString& text);
template <> TStopBits Port_Setting_Value<TStopBits>(const QString& text);
template <> TDataBits Port_Setting_Value<TDataBits>(const QString& text);
template <> TParityBits Port_Setting_Value<TParityBits>(const QString& text);
template <> TFlowControl Port_Setting_Value<TFlowControl>(const QString& text);
template <> TDTRFlowControl Port_Setting_Value<TDTRFlowControl>(const QString& text);
template <> TRTSFlowControl Port_Setting_Value<TRTSFlowControl>(const QString& text);
template <> bool Port_Setting_Value<bool>(const QString& text);
template <> unsigned char Port_Setting_Value<unsigned char>(const QString& text);

// Every text of a kind in ordinal order (the setup dialog's lists).
template <typename T>
QStringList Port_Setting_Texts();

template <> QStringList Port_Setting_Texts<TBaudRate>();
template <> QStringList Port_Setting_Texts<TStopBits>();
template <> QStringList Port_Setting_Texts<TDataBits>();
template <> QStringList Port_Setting_Texts<TParityBits>();
template <> QStringList Port_Setting_Texts<TFlowControl>();
template <> QStringList Port_Setting_Texts<TDTRFlowControl>();
template <> QStringList Port_Setting_Texts<TRTSFlowControl>();
