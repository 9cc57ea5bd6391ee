#pragma once

// Waits ms milliseconds while processing every pending event, so that queued
// refreshes arrive while a flow waits for a reply.
void delayMs(unsigned int ms);
